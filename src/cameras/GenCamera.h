#pragma once
// A camera object of a video platform, with the ids of the wall windows (or channels) it is shown
// in. Nothing in the program creates one yet; the platforms keep their cameras as records.

#include <QString>

#include <vector>

class CGenCamera {
public:
    CGenCamera() = default;
    virtual ~CGenCamera() = default;

    virtual QString GetName() const { return m_strName; }
    virtual int GetId() const { return m_nCameraId; }
    // Nothing to start or stop for a camera of its own: both give 0.
    virtual int Start() { return 0; }
    virtual int Stop() { return 0; }

    // The id is added once; adding it again changes nothing.
    void AddId(int id);
    bool HasId(int id) const;
    void RemoveId(int id);

protected:
    std::vector<int> m_vecIds;
    int m_nCameraId = -1;
    QString m_strName;
};
