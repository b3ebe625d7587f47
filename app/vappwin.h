#ifndef VAPPWIN_H
#define VAPPWIN_H

#include "core/vshell.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

class QMessageBox;

class QAction;
class QCursor;
class QMenu;
class QPrinter;
class QToolBar;
class VCadWidget;
class VElement;
class VGraphic;
class VInputPanel;
class VSimulationPanel;
class VIntro;
class VSplitter;
class VStatusPanel;
class VToolButton;
class VWidget;

// The program's one main window: menus, the left tool bar, the splitter with the document
// view and the output view, the status panel, the table of open documents and the output
// document of the CAM run. It is the shell that the drawing core and the file code reach
// through VShell.
class VAppWin : public QMainWindow, public VShell
{
    Q_OBJECT

public:
    static constexpr int MaxDocuments = 128;
    // View modes.
    static constexpr char ConstructionMode = 'n';
    static constexpr char ComparisonMode = 'm';
    static constexpr char SimulationMode = 's';
    // Fixed parts of the layout, in pixels.
    static constexpr int MenuBarHeight = 24;
    static constexpr int ToolBarTopHeight = 27;
    static constexpr int LeftColumnWidth = 66;
    static constexpr int SimPanelHeight = 26;
    // Height given to the hidden toolkit status bar in the layout.
    static constexpr int StatusBarHeight = 23;
    static constexpr int MinWidth = 600;
    static constexpr int MinHeight = 400;
    static constexpr int IntroMilliseconds = 1500;
    static constexpr int BackStackSize = 8;

    // Installs itself as the shell; the first window made is the one getAppWin() returns.
    VAppWin();
    ~VAppWin() override;

    // The program's main window, created on the first call.
    static VAppWin *getAppWin();
    // The main window if one is made, else null: never makes one. Toolkit events reach the
    // commands through this, so that a drawing shown or hidden without a main window (at
    // shutdown, or a view on its own) makes no window behind the user's back.
    static VAppWin *existingAppWin();

    // --- document table ---
    int freeDocumentIndex() const;
    // A new, empty document in the lowest free entry, made current; -1 when all are in use.
    int newDocument();
    bool isDocumentValid(int index) const;
    VGraphic *document(int index) const;
    int currentDocumentIndex() const { return currentDocument; }
    int documentCount() const;
    VGraphic *outputGraphic() const override;
    // Whether a document is being simulated: commands that close, empty or replace a
    // document wait until it ends.
    bool simulationRunning() const override;
    bool hasOutput() const { return !output.isNull(); }
    // Deletes every document; none is current afterwards.
    void clearAllDocuments();
    QMenu *windowPopup() const { return windowMenu; }

    // --- VShell ---
    void iniProgress(int total, const QString &message) override;
    void setProgress(int step, int interval) override;
    void delProgress() override;
    bool askYesNo(const QString &question, const QString &yesText, const QString &noText,
                  QWidget *parent, bool yesIsDefault = true) override;
    void showMessage(const QString &text, int milliseconds) override;
    void showHint(const QString &text, int milliseconds) override;
    // In the status panel, and whole in the warning box beside the main window, which does
    // not stop the program; a warning that comes while the box is up is added below.
    void showWarning(const QString &text) override;
    bool askText(const QString &prompt, int maxLength, const QString &initial, QWidget *parent,
                 const QString &name, QString *text) override;
    // The graphic (a document or the output) that the panels work on; it alone carries the
    // frame mark. A null graphic is ignored.
    void setActiveGraphic(VGraphic *graphic) override;
    VGraphic *currentGraphic() const override;
    void backMenu() override;
    void enableAll(bool enable) override;
    void showInfoPanels(bool on) override;
    void showLayerPanels(bool on) override;

    // --- layout and modes ---
    char viewMode() const { return mode; }
    VSplitter *splitterWidget() const { return splitter; }
    VCadWidget *documentPanel() const { return cadWidget1; }
    VCadWidget *outputPanel() const { return cadWidget2; }
    VStatusPanel *statusPanelWidget() const { return statusPanel; }
    // The warning box while it is up, else null.
    QMessageBox *warningBox() const;
    VWidget *leftToolBar() const { return ftoolbar; }
    VIntro *introWindow() const;
    QMenu *menu(int index) const;
    // The document area's height for a window of the given height.
    static int documentAreaHeight(int height);
    // The status panel's height: two lines of the status texts, at least the hidden bar's
    // height plus 18.
    static int statusPanelHeight();

    // --- button panels (vappwinbuttons.cpp, vappwinpanels.cpp) ---
    // Ids of the button panels of the left tool bar, and of the three top tool bars, which
    // changeMenu addresses but which never become the current panel.
    enum PanelId {
        MainPanel = 0,
        PointPanel = 1,
        LinePanel = 2,
        ArcPanel = 3,
        CirclePanel = 4,
        TextPanel = 5,
        TagPanel = 10,
        SecondTagPanel = 15,
        EditPanel = 20,
        SnapPanel = 30,
        CamPanel = 40,
        FileToolBar = 70,
        ZoomToolBar = 80,
        UndoToolBar = 90,
    };
    // Snap modes 1 (free) to 9 (on element) have a button each.
    static constexpr int SnapModes = 9;
    int getCurrentMenu() const { return currentMenu; }
    int backStackDepth() const { return menuDepth; }
    // The ids on the back stack, oldest first.
    QList<int> backStack() const;
    // The buttons of a panel in the order they were built; the second tag panel's are the
    // tag panel's and the tagEnough() button. Empty for the text panel and unknown ids.
    QList<VToolButton *> panelButtons(int panel) const;
    // The button of snap mode 1..9; null for any other mode.
    VToolButton *snapButton(int mode) const;
    VToolButton *tagEnoughButton() const { return tagEnoughButtonPtr; }
    // The top tool bars: FileToolBar, ZoomToolBar or UndoToolBar; null otherwise.
    QToolBar *topToolBar(int id) const;

    // Paper of the printer in device pixels and millimetres.
    QSize paperSize() const override { return QSize(paperWidth, paperHeight); }
    QSizeF paperSizeMM() const override { return QSizeF(paperWidthMM, paperHeightMM); }
    int paperWidth = 4800;
    int paperHeight = 6680;
    int paperWidthMM = 203;
    int paperHeightMM = 282;
    bool printerReady = false;

    QCursor *zoomCursor = nullptr;
    QCursor *drawCursor = nullptr;

    void setVisible(bool visible) override;

public slots:
    void showIntro();
    void closeIntro();

    void hideDocuments(int except);
    // Shows the document whose window-menu id this is; an unknown id does nothing.
    void showDocument(int menuId);
    void showCurrentDocument();
    void updateCaption();
    // The name the Window menu and the caption give a drawing: its file name, and from the
    // second drawing of one name on a number, so that no two entries read alike.
    QString documentName(const VGraphic *graphic) const;

    void resizeChildren();
    void setMode(char newMode);
    // The shell's name for setMode, used by the CAM run.
    void setViewMode(char mode) override { setMode(mode); }
    void setConstructionMode() { setMode(ConstructionMode); }
    void setComparisonMode() { setMode(ComparisonMode); }
    void setSimulationMode() { setMode(SimulationMode); }

    // false: the output takes the document's scale; true: the document the output's.
    void synchronizeZoom(bool toDocument);
    void synchronizeZoom() { synchronizeZoom(false); }
    // Fits the views of the current mode; with repaint they are drawn anew.
    void zoomAuto(bool repaint) override;
    void zoomAuto() { zoomAuto(true); }
    void zoomRedraw();
    void zoomIncrease();
    void zoomDecrease();
    void zoomTagged();

    void helpAbout();

    void enableMenus(bool enable);
    void enableToolBars(bool enable);

    void changeMenu(int id, bool back) override;
    // Each shows (true) or hides its panel's buttons.
    void toolBarMainShow(bool show);
    void toolBarPointShow(bool show);
    void toolBarLineShow(bool show);
    void toolBarArcShow(bool show);
    void toolBarCircleShow(bool show);
    // The text panel has no buttons.
    void toolBarTextShow(bool show);
    void toolBarTagShow(bool show);
    // The tag panel and the tagEnough() button.
    void toolBarTag2Show(bool show);
    void toolBarEditShow(bool show);
    void toolBarSnapShow(bool show);
    void toolBarCamShow(bool show);
    // Switches on the button of the snap mode and off every other snap button.
    void untoggleSnapMenu(int mode);

    int fileNew(bool silent);
    int fileNew() { return fileNew(false); }
    // Ends the program once the user agreed to lose every changed drawing (mayCloseAll).
    void fileQuit();

protected:
    bool event(QEvent *event) override;
    // Closing the window asks as Quit does; No keeps it open.
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void createMenus();
    // The left tool bar with every button panel, then the three top tool bars.
    void createToolBars();
    // The main, CAM, point, line, arc, circle and edit panels.
    void createButtonPanels();
    void hideAllPanels();
    // Index of a panel's button list; -1 for ids without buttons of their own.
    static int panelSlot(int panel);
    void showPanelButtons(int panel, bool show);
    void createCursors();
    void restoreGeometry();
    // Repaints the whole graphic from its drawing.
    static void repaint(VGraphic *graphic);
    void addWindowEntry(VGraphic *graphic);
    void removeWindowEntry(VGraphic *graphic);
    // The entry shows the document's name anew (it was saved under another one), and so do
    // the others, whose number among drawings of one name may have changed.
    void renameWindowEntry(VGraphic *graphic);
    // Every entry of the Window menu shows its drawing's name.
    void updateWindowEntries();
    // The file information of the panel showing the drawing reads its file anew (it was
    // saved, perhaps under another name): date and size are the new file's.
    void showFileInfo(VGraphic *graphic);

    QPointer<VIntro> intro;
    QPrinter *printer = nullptr;

    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *zoomMenu = nullptr;
    QMenu *camMenu = nullptr;
    QMenu *modeMenu = nullptr;
    QMenu *windowMenu = nullptr;
    QMenu *optionsMenu = nullptr;
    QMenu *helpMenu = nullptr;

    char mode = ConstructionMode;
    VSplitter *splitter = nullptr;
    VCadWidget *cadWidget1 = nullptr;
    VGraphic *documents[MaxDocuments] = {};
    int currentDocument = -1;
    int documentCounter = 1;
    VCadWidget *cadWidget2 = nullptr;
    QPointer<VGraphic> output;
    VStatusPanel *statusPanel = nullptr;
    VWidget *ftoolbar = nullptr;

    // Buttons of the main, point, line, arc, circle, tag, edit, snap and CAM panels, by
    // panelSlot(); a list stays empty until its panel is built.
    static constexpr int ButtonPanels = 9;
    QList<VToolButton *> panelButtonLists[ButtonPanels];
    VToolButton *tagEnoughButtonPtr = nullptr;
    // The snap mode whose toggle is on.
    int shownSnapMode = 1;
    QToolBar *fileToolBarPtr = nullptr;
    QToolBar *zoomToolBarPtr = nullptr;
    QToolBar *undoToolBarPtr = nullptr;
    // A button's status text stands in the status panel's message line.
    bool statusTipShown = false;

    int currentMenu = -1;
    int menuStack[BackStackSize] = { -1, -1, -1, -1, -1, -1, -1, -1 };
    int menuDepth = 0;

    int nextMenuId = 1;

    static VAppWin *s_appWin;

    // --- menus, commands and file commands (vappwinmenus.cpp, vappwincommands.cpp,
    // vappwinfile.cpp) ---
public:
    // One entry of the menu bar's popups: its popup (index as menu() counts), its language
    // text (0 for a separator), its accelerator (empty for none) and the name of the slot it
    // runs, which is also the entry's object name.
    struct MenuEntry
    {
        int popup;
        int text;
        const char *accelerator;
        const char *slotName;
    };
    static const QList<MenuEntry> &menuTable();
    // The File popup's fixed items before the recent part (separators included).
    static constexpr int FixedFileItems = 12;
    QAction *menuEntry(int popup, int text) const;
    VInputPanel *inputPanelWidget() const { return inputPanel; }
    VSimulationPanel *simulationPanel() const { return simPanel; }
    QPrinter *printerDevice() const { return printer; }
    // Names of the recent part of the File popup, top first.
    QStringList recentEntries() const;

    // Starting commands: direct sets the number and sends the begin code; pending keeps it
    // for tagEnough() and shows the second tag panel; zoom window and pan interrupt.
    void startDirect(int behaviour);
    void startPending(int behaviour);
    void startInterrupting(int behaviour);

public slots:
    bool fileOpen();
    bool fileOpen(const QString &name);
    bool fileSave();
    bool fileSave(const QString &name);
    int fileClose();
    int fileCloseOutput();
    void filePrintSetup();
    void filePrintPreview();
    void filePrint();
    // Prints the current document on the printer as it is set up; false without a document.
    bool printDocument();
    void updatePaperSize();
    // A recent entry of the File popup; every other item is ignored.
    bool fileRecent(QAction *entry);

    void undo();
    void redo();
    // Tag state of every element of the current document, drawn at once.
    void tagNothing();
    void tagAll();
    void tagInvert();
    // Asks a tolerance and tags the elements that repeat an earlier one within it.
    void tagDoubles();
    void zoomWindow();
    void zoomPan();
    void pointsSingle();
    void linesNormal();
    void linesRect();
    void linesPara();
    void linesBisector();
    void linesTan1();
    void linesTan2();
    void arcsCRAA();
    void arcsPPP();
    void arcsPara();
    void circlesCR();
    void textsNormal();
    void tagElement();
    void tagContour();
    void untagRange();
    void tagRange();
    void untagInters();
    void tagInters();
    void tagLayer();
    void editMove();
    void editRotate();
    void editScale();
    void editMirror();
    void editMoveRotate();
    void editRotateRotate();
    void editTrim();
    void editTrim2();
    void editCut();
    void editStretch();
    void editRound();
    void editBevel();
    void editTextElements();
    void editText();
    void editDelete();
    void editLayer();
    void editZero();
    void tagEnough();
    void camAuto();
    void camManual();
    void configMachineGenerator();
    void snapFree();
    void snapGrid();
    void snapEndpoints();
    void snapCenters();
    void snapMiddles();
    void snapAutoInter();
    void snapManInter();
    // Asks the distance along the element and snaps at it.
    void snapDist();
    void snapOnElement();
    void showMainMenu() { changeMenu(0, false); }
    void showPointMenu() { changeMenu(1, false); }
    void showLineMenu() { changeMenu(2, false); }
    void showArcMenu() { changeMenu(3, false); }
    void showCircleMenu() { changeMenu(4, false); }
    void showTextMenu() { changeMenu(5, false); }
    void showTagMenu() { changeMenu(10, false); }
    void showTag2Menu() { changeMenu(15, false); }
    void showEditMenu() { changeMenu(20, false); }
    void showSnapMenu() { changeMenu(30, false); }
    void showCamMenu() { changeMenu(40, false); }

private:
    void createInputPanel();
    // The input panel takes the current drawing's rows and shows them while that drawing is
    // seen; empty and hidden without a drawing or a command that uses it.
    void showInputPanel();
    // A command begins: the rows of the one before go.
    void clearInputPanel();
    // After a change of mode the active graphic is one that is shown.
    void activateShownView();
    // Sends the begin code to the graphic's command with the input panel made anew.
    void beginCommand(VGraphic *graphic);
    void setSnapMode(int mode);
    // Puts the name at the top of the recent part and into the settings.
    void addRecentEntry(const QString &name);
    // A failed file command: the status panel tells the user, with the reason when known.
    // "<text> <name>", and ": <reason>" when there is one (a language text number or the
    // system's words).
    void fileFailed(int text, const QString &name, int reason = 0);
    void fileFailed(int text, const QString &name, const QString &reason);
    void fileMessage(int text, const QString &name);
    // Reads the file into a new current document; false, with the drawings as they were,
    // when it cannot. note: what the reader told (VGraphic::loadFile).
    bool openDocument(const QString &name, int *note);
    // The new document of a read-back or an open: fitted, drawn, listed in the window popup,
    // and the message (a remark of the reader in place of "Opened").
    void finishOpen(const QString &name, int remark);
    // What the drawing's file held that the reader passed over (app/vappwinnotread.cpp): said
    // once after the open message; asked about before the file is written over.
    void openedMessage(const QString &name, int text, const QString &passedOver);
    // "<could not open> <name>", and ": <reason>" for a note of the reader.
    void openFailed(const QString &name, int note);
    // Before a save over an existing file: the plain question, or named ones when the save
    // drops what was saved there since the drawing last read or wrote it (asked first), what
    // another open drawing holds, or what the reader passed over in it.
    bool askOverwrite(const QString &name);
    // Whether the file named is the drawing's and holds what the drawing has not seen.
    static bool changedOnDisk(const VGraphic *graphic, const QString &name);
    // "The file '<name>' changed on disk since ...", then the question of that number (0:
    // none).
    static QString changedQuestion(const QString &name, int question);
    // A save refused whole: a box that says why, naming the file.
    void showSaveRefused(const QString &name, const QString &reason);
    // The elements that the file cannot keep, what and where, in a box that offers to save
    // the rest; true on yes.
    bool askSaveWithout(const QString &name, const QList<const VElement *> &elements);
    // The open document, other than except, whose file is the one named; null when none.
    VGraphic *documentOfFile(const QString &name, const VGraphic *except = nullptr) const;
    // The open file changed on disk: read it again into a document in place of the one at
    // index, when the user agrees; false when the old drawing stays.
    bool readAgain(int index, const QString &name);
    // Deletes the document at index and makes next current (-1: none).
    void closeDocument(int index, int next);
    // Saves the document under the name, the file checked by reading it back; the messages.
    bool saveDocument(VGraphic *graphic, const QString &name);
    // Whether the document may close: it is unchanged, or the user agreed to lose its
    // changes (asked with the drawing on the screen, which stays current on No).
    bool mayClose(int index);
    // mayClose for every document in turn; false at the first No, nothing closed.
    bool mayCloseAll();
    static QString closeQuestion(const VGraphic *graphic);
    // Set while Quit, which has asked already, closes the window.
    bool quitAgreed = false;

    VInputPanel *inputPanel = nullptr;
    VSimulationPanel *simPanel = nullptr;
    QPointer<QMessageBox> m_warningBox;
    // --- end of menus and commands ---
};

#endif // VAPPWIN_H
