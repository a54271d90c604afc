#pragma once
// "Quorvane Configuration": every preference of the settings store on five tabs.
//
// The dialog edits the main window's settings in memory: it fills its controls from
// them when it is made, and OK writes them back and applies those that belong to the
// engine at once. Nothing reaches the settings file here (the next save does that);
// Cancel and the close box change nothing. The overwrite policy is applied to the
// engine by the caller after the dialog has closed, whichever way it closed.

#include "Settings.h"
#include "ZipEngine.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace quorvane {

class TFrmConfiguration : public QDialog {
    Q_OBJECT
public:
    // settings and engine: the main window's; mainWindow gets the stay-on-top style when
    // OK leaves OnTop on (and loses it when OK leaves it off). passwordKept: whether the
    // Secret Service keeps the password; when not, the Password tab says so.
    TFrmConfiguration(TSettings& settings, engine::TZipEngine& engine, QWidget* mainWindow, bool passwordKept,
                      QWidget* parent = nullptr);

    static constexpr int HelpContext = 1010;   // the configuration topic, opened by Help

    // ---- Controls ----
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabOptions = nullptr;          // "Options" (help context 1007)
    QWidget* TabAddOptions = nullptr;       // "Add Options" (1005)
    QWidget* TabExtractOptions = nullptr;   // "Extract Options" (1006)
    QWidget* TabPassword = nullptr;         // "Password" (1009)
    QWidget* TabOther = nullptr;            // "Other" (1008)

    QCheckBox* CkBxOnTop = nullptr;
    QCheckBox* CkBxUseTemp = nullptr;
    QLineEdit* EdTempFolder = nullptr;
    QCheckBox* CkBxRemove = nullptr;
    QCheckBox* CkBxAdd = nullptr;
    QCheckBox* CkBxExtract = nullptr;
    QSlider* TrackBar1 = nullptr;

    QCheckBox* CkBxClearDisk = nullptr;
    QCheckBox* CkBxIncludeHidden = nullptr;
    QCheckBox* CkBxMoveFiles = nullptr;
    QCheckBox* CkBxStorePath = nullptr;
    QCheckBox* CkBxRecurse = nullptr;
    QLineEdit* EdStoredExt = nullptr;

    QComboBox* CmOverwrite = nullptr;
    QLineEdit* EdDefaultExtractPath = nullptr;
    QComboBox* CmExtractMethod = nullptr;
    QCheckBox* CkBxExtractPath = nullptr;

    QLineEdit* EdPassword = nullptr;
    QLabel* LblPasswordNotKept = nullptr;   // shown only when no Secret Service keeps it

    QGroupBox* RdGrpMouseAction = nullptr;
    QButtonGroup* MouseActionItems = nullptr;   // ids 0 to 2, the radio group's items
    QCheckBox* CkBxCloseBrowser = nullptr;

    QPushButton* Button3 = nullptr;   // "&Help"
    QPushButton* Button2 = nullptr;   // "OK"
    QPushButton* Button1 = nullptr;   // "Cancel"

    // ---- Handlers ----
    void FormCreate();
    void Button2Click();   // OK
    void Button1Click();   // Cancel
    void Button3Click();   // Help

    // Whether the Secret Service keeps the password, once known: when not, the Password
    // tab says so.
    void setPasswordKept(bool kept);

    // The radio group's selected item; -1 when none is selected.
    int mouseActionIndex() const;

    void setVisible(bool visible) override;   // opens in the middle of the screen

private:
    void createControls(bool passwordKept);
    QWidget* createOptionsTab();
    QWidget* createAddOptionsTab();
    QWidget* createExtractOptionsTab();
    QWidget* createPasswordTab(bool passwordKept);
    QWidget* createOtherTab();
    void arrangeTabOrder();
    void showCurrentTabHelp();

    TSettings& m_settings;
    engine::TZipEngine& m_engine;
    QWidget* m_mainWindow;
};

} // namespace quorvane
