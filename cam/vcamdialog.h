#ifndef VCAMDIALOG_H
#define VCAMDIALOG_H

#include <QDialog>
#include <QString>

#include <array>
#include <utility>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollArea;
class VComboBox;
class VGeneratorFile;
class VDrawing;

// The dialog that sets up one CAM run of a drawing: the machine generator, its options
// (optimisation, contour centre, sorting, direction), its parameters and its per-layer
// parameters. OK writes them into the drawing's CAM fields; Cancel leaves the drawing as it
// was. Position and size are kept in the settings.
class VCamDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MaxRows = 64;
    static constexpr int LayerRows = 256;

    // drawing may be null: the dialog then fills from the settings and OK writes nothing.
    explicit VCamDialog(VDrawing *drawing, QWidget *parent = nullptr,
                        const QString &name = QString());
    ~VCamDialog() override;

    // Fills the dialog from the drawing's CAM fields; false without a drawing or when its
    // generator is not in the list.
    bool setDialogDataFromGraphic();
    // Fills the dialog from the generator of setting MachineGenerator.
    bool setDialogDataFromIni();
    // Makes the generator (a name or a path) the current one; false when it is not listed.
    bool activateMachineGenerator(const QString &generator);
    // Path of the generator chosen; empty when none is.
    QString machineFilePath() const;
    // Fit the inner widgets of the two parameter areas to their rows.
    void adjustSizeOfParameterWidget();
    void adjustSizeOfLayerParameterWidget();

    // The generator's NC file extension, as the file spells it.
    QString extension() const { return m_extension; }
    int parameterCount() const { return m_parameterCount; }
    int layerParameterCount() const { return m_layerParameterCount; }
    QString parameterLetters() const { return m_parameterLetters; }
    QString layerParameterLetters() const { return m_layerParameterLetters; }
    VComboBox *parameterCombo(int row) const;
    VComboBox *layerParameterCombo(int row) const;
    QLabel *parameterLabel(int row) const;
    QLabel *layerParameterLabel(int row) const;
    // The per-layer value while the dialog is open: row = layer list position.
    QString layerParameter(int row, int column) const;

    // The text of the layer entry whose rows were last saved; shared by every CAM dialog and
    // kept between runs.
    static QString savedLayerName;

public slots:
    bool updateAllFromGenerator();
    bool updateOptionsFromGenerator();
    bool updateParametersFromGenerator();
    bool updateAllFromGraphic();
    bool updateOptionsFromGraphic();
    bool updateParametersFromGraphic();
    bool updateLayerParametersFromGraphic();
    bool updateLayerParametersFromPresaved();
    void presaveLayerParameters();
    // The generator chosen in the list: its options and rows, the values shown kept for the
    // parameters it shares with the one before (same letter, same kind).
    bool changeGenerator();
    void accept() override;

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // One area of rows: the parameters or the layer parameters.
    struct Area
    {
        QGroupBox *group = nullptr;
        QScrollArea *scroll = nullptr;
        QWidget *inner = nullptr;
        std::array<QLabel *, MaxRows> labels {};
        std::array<VComboBox *, MaxRows> combos {};
        std::array<QString, MaxRows> standards;
    };

    void buildButtons();
    void buildOptions();
    void buildArea(Area &area, const QString &prefix, int title);
    QLabel *newLabel(int text, const QString &name);
    QRadioButton *newRadio(QGroupBox *group, QButtonGroup *buttons, int text, const QString &name);
    void writeParametersToGraphic();
    // The message for the first value that a row whose standard value is a number does not
    // take as one, its combo focused; empty when every value is fine. Saves the shown layer's
    // rows first.
    QString refusedValue();
    // Per layer row: whether the layer holds something to cut.
    std::vector<bool> rowsWithElements() const;
    // Deletes the rows of both areas.
    void clearRows();
    void addRow(Area &area, int row, bool layerRow, bool editable, const QString &description,
                const QString &standardValue, const QString &list);
    // Where the rows of an area stand in a column of width c: the fields' left edge and width,
    // and the widths the widest description and value need.
    struct RowPlaces
    {
        int left = 0;
        int field = 0;
        int labelNeeded = 0;
        int fieldNeeded = 0;
    };
    RowPlaces rowPlaces(const Area &area, int rows, int c) const;
    void placeRows(const Area &area, int rows, int column);
    // Whether every text, value and group shows whole at that size of the dialog: across,
    // down, both.
    bool widthFits(int w, int h) const;
    bool heightFits(int w, int h) const;
    bool fitsAt(int w, int h) const;
    // The option groups in the order they stand, each with its buttons.
    using OptionGroup = std::pair<QGroupBox *, std::vector<QAbstractButton *>>;
    std::array<OptionGroup, 3> optionGroups() const;
    // Distance of two option buttons at the unit u of the layout.
    int optionStep(int u) const;
    // Width of OK, Cancel and Help: their texts whole.
    int buttonWidth() const;
    // The smallest size at which everything fits (never below the fixed minimum) becomes the
    // minimum size; the dialog grows to it, within the screen.
    void updateMinimumSize();
    // Both areas' rows, after their values changed.
    void placeAllRows();
    // The value the all-layers entry shows for the layer parameter: the one every layer holds,
    // empty when they differ.
    QString commonLayerValue(int column) const;
    void adjustArea(const Area &area, int rows);
    void layOutColumn(QLabel *label, VComboBox *combo, const Area &area, int left, int margin,
                      int column, int panel);
    // List position of the used layer shown under that entry; -1 for none.
    int layerRowOf(const QString &entry) const;
    bool isAllLayersEntry() const;
    QString &tableValue(int row, int column);
    // Shows the layer parameters of the entry of the layer combo: the values every layer
    // shares under the all-layers entry, else the layer's own.
    void showLayerEntry();
    void setSorting(char sorting);
    void setDirection(char direction);

    VDrawing *m_drawing;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_help = nullptr;
    QLabel *m_machineLabel = nullptr;
    VComboBox *m_machine = nullptr;
    Area m_parameters;
    int m_parameterCount = 0;
    QString m_parameterLetters;
    QLabel *m_layerLabel = nullptr;
    VComboBox *m_layer = nullptr;
    Area m_layerParameters;
    int m_layerParameterCount = 0;
    QString m_layerParameterLetters;
    // LayerRows x MaxRows values, row by row.
    std::vector<QString> m_layerParameter;
    QGroupBox *m_optimizationGroup = nullptr;
    QCheckBox *m_optimization = nullptr;
    QCheckBox *m_contourCenter = nullptr;
    QGroupBox *m_sortingGroup = nullptr;
    QButtonGroup *m_sortingButtons = nullptr;
    std::array<QRadioButton *, 4> m_sorting {};
    QGroupBox *m_directionGroup = nullptr;
    QButtonGroup *m_directionButtons = nullptr;
    std::array<QRadioButton *, 4> m_direction {};
    QGroupBox *m_pointingGroup = nullptr;
    QString m_extension;
    // The size came from the settings; otherwise the dialog takes its minimum size.
    bool m_sized = false;
    // The shown entry of the layer combo was its first one, the all-layers entry, when the
    // rows were last saved.
    static bool s_savedAllLayers;
};

#endif // VCAMDIALOG_H
