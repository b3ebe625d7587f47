#ifndef VCOMBOBOX_H
#define VCOMBOBOX_H

#include <QComboBox>
#include <QString>
#include <QStringList>

class VDrawing;

// The program's combo box: the program font, items inserted only once, selection by text,
// and the fill-ins that list generators, layers, parameters, orders, order tags, words and
// fonts. Items compare exactly (case-sensitive, whole text).
class VComboBox : public QComboBox
{
    Q_OBJECT

public:
    // A read-only box.
    explicit VComboBox(QWidget *parent = nullptr, const QString &name = QString());
    // Editable (edit field and list) when editable is set, read-only otherwise.
    VComboBox(bool editable, QWidget *parent, const QString &name = QString());
    ~VComboBox() override;

    // Words of fillInWords and order names are cut at these lengths.
    static constexpr qsizetype MaxWordLength = 127;
    static constexpr qsizetype MaxOrderNameLength = 255;

    // An editable box shows the text in its edit field; then, unless the current text
    // equals it, the last item of that text becomes current. No such item: no change.
    void setCurrentText(const QString &text);
    // The same for a prefix: the last item beginning with the text becomes current unless
    // the current text already begins with it. Nothing for a null text.
    void selectText(const QString &text);
    // Inserts the item at index (-1 appends) unless an item has that text; the current text
    // stays what it was.
    void insertUnique(const QString &text, int index = -1);
    // Index of the first item of that text, -1 when none.
    int findItem(const QString &text) const;
    // Removes every item of that text; nothing for a null text.
    void removeText(const QString &text);
    // The width the box needs to show its widest item and its current text whole.
    int widthForItems() const;

    // --- fill-ins: clear empties the box first; every item goes through insertUnique ---
    // The generators of the machines folder. False when the folder cannot be listed.
    bool fillInMachineGenerators(bool clear);
    // The names of the drawing's layers in list order, with allLayers the all-layers entry
    // (language text 93) on top; the first item becomes current. False without a drawing.
    bool fillInLayers(const VDrawing *drawing, bool allLayers, bool clear);
    // "$c (description)" for each parameter of the generator ([LayerParameter] too when
    // asked). False, the box unchanged, when the file cannot be read.
    bool fillInParameters(const QString &generator, bool withLayerParameters, bool clear);
    // The order names of the generator's [Code]. False, the box unchanged, when the file
    // cannot be read.
    bool fillInOrders(const QString &generator, bool clear);
    // The tags of the templates, then the fixed tags, without exclude. False for no
    // templates.
    bool fillInOrderTags(const QStringList &templates, const QString &exclude, bool clear);
    // The items of the other box; nothing for a null box.
    bool fillInStrings(const QComboBox *source, bool clear);
    // The words of the text (blanks and line breaks separate them). False for a null text.
    bool fillInWords(const QString &words, bool clear);
    // "poschanged1", "poschanged2".
    bool fillInPosChanged(bool clear);
    // The names of the stroke fonts. False when no font is loaded.
    bool fillInFonts(bool clear);

    // The text of an item that stands for a parameter: "$", the letter, " (", the
    // description, ")".
    static QString parameterEntry(char letter, const QString &description);
    // The fixed tags that fillInOrderTags lists after the tags of the templates.
    static const QStringList &fixedOrderTags();
    // The entries fillInOrderTags makes of the templates, each once.
    static QStringList orderTags(const QStringList &templates, const QString &exclude);

private:
    void setUp(bool editable, const QString &name);
};

#endif // VCOMBOBOX_H
