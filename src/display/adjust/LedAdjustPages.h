#pragma once
// The six picture-adjust pages of the screen operation dialog's tab window (forms
// LedAdjustA.ui .. LedPanelF.ui, control ids as object names). Each button sends the commands
// the tables give (AdjustCommands.h) under the current group's protocol, read again at every
// click, through the dialog that owns the page; a page without an owner sends nothing. The
// pages keep no state of the screens.

#include <QWidget>

#include <memory>

class CScreenOperate;
class QSpinBox;

class CLedAdjustPage : public QWidget {
    Q_OBJECT
public:
    void SetOwner(CScreenOperate* owner) { m_pOwner = owner; }
    CScreenOperate* GetOwner() const { return m_pOwner; }
    int GetIDD() const { return m_nIDD; }
    // A control of the page by its id (null when it has none).
    QWidget* Control(int id) const;

protected:
    CLedAdjustPage(int idd, QWidget* parent);
    // Sets up the page's form, then gives the controls their ids from the object names, the rows'
    // plates their captions, moves the arrows onto the plates and answers every button.
    template <class Form>
    void SetUpForm();
    // The scene number a CALL sends (the power page's spin).
    virtual int Scene() const { return 0; }

private:
    void OnButton(int id);

    int m_nIDD;
    CScreenOperate* m_pOwner = nullptr;
    std::shared_ptr<void> m_form;
};

// Video, S-Video, YPbPr and HDMI pictures.
class CLedAdjustA : public CLedAdjustPage {
    Q_OBJECT
public:
    enum { IDD = 425 };
    explicit CLedAdjustA(QWidget* parent = nullptr);
};

// VGA and DVI pictures.
class CLedAdjustB : public CLedAdjustPage {
    Q_OBJECT
public:
    enum { IDD = 424 };
    explicit CLedAdjustB(QWidget* parent = nullptr);
};

// Common parameters.
class CLedAdjustC : public CLedAdjustPage {
    Q_OBJECT
public:
    enum { IDD = 426 };
    explicit CLedAdjustC(QWidget* parent = nullptr);
};

// White balance.
class CLedAdjustD : public CLedAdjustPage {
    Q_OBJECT
public:
    enum { IDD = 427 };
    explicit CLedAdjustD(QWidget* parent = nullptr);
};

// Remote-control keys and system.
class CLedAdjustE : public CLedAdjustPage {
    Q_OBJECT
public:
    enum { IDD = 428 };
    explicit CLedAdjustE(QWidget* parent = nullptr);
};

// Power and scenes: SAVE and CALL a scene of the number the spin shows.
class CLedPanelF : public CLedAdjustPage {
    Q_OBJECT
public:
    enum { IDD = 429 };
    explicit CLedPanelF(QWidget* parent = nullptr);
    QSpinBox* SceneSpin() const;

protected:
    int Scene() const override;
};
