#pragma once
// The six picture-adjust pages of the screen operation dialog's tab window. Each page sends its
// commands through the dialog that owns it; a page without an owner sends nothing. The pages'
// controls are not built yet: they stand empty in the tabs the group's protocol offers.

#include <QWidget>

class CScreenOperate;

class CLedAdjustPage : public QWidget {
    Q_OBJECT
public:
    explicit CLedAdjustPage(int idd, QWidget* parent = nullptr);

    void SetOwner(CScreenOperate* owner) { m_pOwner = owner; }
    CScreenOperate* GetOwner() const { return m_pOwner; }
    int GetIDD() const { return m_nIDD; }

private:
    int m_nIDD;
    CScreenOperate* m_pOwner = nullptr;
};

// Video, S-Video, YPbPr and HDMI pictures.
class CLedAdjustA : public CLedAdjustPage {
    Q_OBJECT
public:
    enum { IDD = 425 };
    explicit CLedAdjustA(QWidget* parent = nullptr) : CLedAdjustPage(IDD, parent) {}
};

// VGA and DVI pictures.
class CLedAdjustB : public CLedAdjustPage {
    Q_OBJECT
public:
    enum { IDD = 424 };
    explicit CLedAdjustB(QWidget* parent = nullptr) : CLedAdjustPage(IDD, parent) {}
};

// Common parameters.
class CLedAdjustC : public CLedAdjustPage {
    Q_OBJECT
public:
    enum { IDD = 426 };
    explicit CLedAdjustC(QWidget* parent = nullptr) : CLedAdjustPage(IDD, parent) {}
};

// White balance.
class CLedAdjustD : public CLedAdjustPage {
    Q_OBJECT
public:
    enum { IDD = 427 };
    explicit CLedAdjustD(QWidget* parent = nullptr) : CLedAdjustPage(IDD, parent) {}
};

// Remote-control keys and system.
class CLedAdjustE : public CLedAdjustPage {
    Q_OBJECT
public:
    enum { IDD = 428 };
    explicit CLedAdjustE(QWidget* parent = nullptr) : CLedAdjustPage(IDD, parent) {}
};

// Power and scenes.
class CLedPanelF : public CLedAdjustPage {
    Q_OBJECT
public:
    enum { IDD = 429 };
    explicit CLedPanelF(QWidget* parent = nullptr) : CLedAdjustPage(IDD, parent) {}
};
