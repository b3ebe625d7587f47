/*
 * Builds and runs the modal dialog for a text's content and settings. The constructor lays out a
 * five-row grid holding the value fields, two radio groups of three buttons, a tool row, the text
 * editor and a font list. It then connects the proportional box, the height field and the font
 * list, and fills every widget from the drawing through setDataFromGraphic. While proportional is
 * on, adjustValuesToTextHeight derives the three spacings from the height and the font. accept
 * checks every field and the text through refusal, writes the values into the drawing and keeps
 * the text; resizeEvent places the push buttons by hand and, like moveEvent, stores the window
 * geometry in VIni.
 */
#include "widgets/vfontdialog.h"

#include "core/velement.h"
#include "core/vgraphic.h"
#include "core/vini.h"
#include "core/vrange.h"
#include "core/vstring.h"
#include "core/vstrokefonts.h"
#include "widgets/vbuttongroup.h"
#include "widgets/vcheckbox.h"
#include "widgets/vgroupbox.h"
#include "widgets/vlabel.h"
#include "widgets/vlineedit.h"
#include "widgets/vmultilineedit.h"
#include "widgets/vprogramfont.h"
#include "widgets/vpushbutton.h"
#include "widgets/vradiobutton.h"
#include "widgets/vtoolbutton.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Numbers of the language texts fetched through VIni::getText, used for titles, labels, tool tips
// and refusal messages.
constexpr int TextValues = 306;
constexpr int TextAlignment = 307;
constexpr int TextLayout = 308;
constexpr int TextProportional = 309;
constexpr int TextFirstField = 310; // height; the other five follow
constexpr int TextEditor = 316;
constexpr int TextFirstTool = 317; // clear; load, save, cut, copy, paste follow
constexpr int TextFont = 325;
constexpr int TextLineTooLong = 472;
constexpr int TextHeightNotPositive = 473;

// Size of each push button, which resizeEvent places by hand; PictureSize is both the side of
// every drawn picture and the icon size.
constexpr int ButtonWidth = 80;
constexpr int ButtonHeight = 22;
constexpr int PictureSize = 20;

QString languageText(int n)
{
    return VIni::instance()->getText(n);
}

// The small pictures of the tool and radio buttons, drawn here: a sheet for the text, lines
// for text lines, an arc for the arc layouts.
QPixmap picture(const char *kind)
{
    QPixmap pixmap(PictureSize, PictureSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QString k = QString::fromLatin1(kind);
    const QPen ink(QColor(20, 40, 120), 1.5);
    const QPen red(QColor(190, 30, 30), 2);
    const auto sheet = [&](double x, double y) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(x, y, 10, 13));
        p.setPen(ink);
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(x + 2, y + 3 + 3 * i), QPointF(x + 8, y + 3 + 3 * i));
    };
    if (k == QLatin1String("clear")) {
        sheet(4, 3);
        p.setPen(red);
        p.drawLine(QPointF(3, 3), QPointF(17, 17));
        p.drawLine(QPointF(17, 3), QPointF(3, 17));
    } else if (k == QLatin1String("load") || k == QLatin1String("save")) {
        // The page sits to the right at x 8 for loading and to the left at x 2 for saving, which
        // leaves room for the arrow.
        sheet(k == QLatin1String("load") ? 8 : 2, 2);
        p.setPen(QPen(QColor(20, 130, 40), 2));
        // The shaft runs 7 pixels: from x 1 to 8 when loading, which is where the page begins, and
        // from 12 to 19 when saving, which is where the page ends.
        const double x0 = k == QLatin1String("load") ? 1 : 12, x1 = x0 + 7;
        p.drawLine(QPointF(x0, 17), QPointF(x1, 17));
        // Into the sheet when loading, out of it when saving.
        p.drawLine(QPointF(x1 - 3, 14), QPointF(x1, 17));
        // Both head strokes meet at the tip (x1, 17), each starting 3 pixels back from it, one 3
        // above and one 3 below.
        p.drawLine(QPointF(x1 - 3, 20), QPointF(x1, 17));
    } else if (k == QLatin1String("cut")) {
        p.setPen(QPen(Qt::black, 1.5));
        p.drawLine(QPointF(6, 2), QPointF(13, 13));
        p.drawLine(QPointF(14, 2), QPointF(7, 13));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(6, 16), 2.5, 2.5);
        p.drawEllipse(QPointF(14, 16), 2.5, 2.5);
    } else if (k == QLatin1String("copy")) {
        sheet(2, 2);
        sheet(8, 6);
    } else if (k == QLatin1String("paste")) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(190, 140, 70));
        p.drawRect(QRectF(2, 3, 12, 15));
        sheet(8, 6);
    } else if (k.startsWith(QLatin1String("align"))) {
        p.setPen(ink);
        const int lengths[] = { 16, 10, 13, 8 };
        for (int i = 0; i < 4; ++i) {
            const double l = lengths[i];
            double x = 2;
            if (k == QLatin1String("alignright"))
                x = 18 - l;
            else if (k == QLatin1String("aligncentre"))
                x = 10 - l / 2;
            p.drawLine(QPointF(x, 4 + 4 * i), QPointF(x + l, 4 + 4 * i));
        }
    } else {
        p.setPen(QPen(Qt::gray, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        if (k == QLatin1String("straight")) {
            p.drawLine(QPointF(1, 15), QPointF(19, 15));
        } else {
            // Clockwise runs over the top of the arc, counter-clockwise under its bottom.
            const bool over = k == QLatin1String("arccw");
            // The ellipse is 16 wide and 20 high around x 10, centred at y 16 over the arc or at y
            // 2 under it; a sweep of -180 degrees from 180 or from 0 gives its upper or its lower
            // half.
            const QRectF circle(2, over ? 6 : -8, 16, 20);
            path.arcMoveTo(circle, over ? 180 : 0);
            path.arcTo(circle, over ? 180 : 0, -180);
            p.drawPath(path);
        }
        p.setPen(QPen(QColor(20, 40, 120), 2.5, Qt::SolidLine, Qt::RoundCap));
        if (k == QLatin1String("straight")) {
            // Three upright strokes at x 3, 8 and 13 rise from 2 pixels above the guide up to y 7.
            for (int i = 0; i < 3; ++i)
                p.drawLine(QPointF(3 + 5 * i, 13), QPointF(3 + 5 * i, 7));
        } else {
            const bool over = k == QLatin1String("arccw");
            for (int i = 0; i < 3; ++i) {
                // The strokes stand at 150, 90 and 30 degrees over the arc, or at 210, 270 and 330
                // under it, each 5 long along its angle from a foot point. For i 1 over the arc, a
                // is 90, the foot is (10, 6) and the stroke reaches (10, 1).
                const double a = (over ? 150 - 60 * i : 210 + 60 * i) * M_PI / 180.0;
                const QPointF foot(10 + 8 * std::cos(a), (over ? 16 : -2) - 10 * std::sin(a));
                const double h = over ? 5 : -5;
                p.drawLine(foot, foot + QPointF(h * std::cos(a), -h * std::sin(a)));
            }
        }
    }
    return pixmap;
}

} // namespace

VFontDialog::VFontDialog(VGraphic *graphic, QWidget *parent, const QString &name)
    : QDialog(parent)
    , m_graphic(graphic)
{
    setObjectName(name);
    setModal(true);
    setWindowTitle(QStringLiteral("Quorrel"));

    // Column 0 holds the values and the radio groups, column 1 the tools, the editor and the font
    // list, sharing the width 2 to 3; row 1 takes most of the spare height.
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(7, 7, 7, 7);
    m_grid->setColumnStretch(0, 2);
    m_grid->setColumnStretch(1, 3);
    const int rowStretch[] = { 4, 30, 9, 9, 4 };
    for (int row = 0; row < 5; ++row)
        m_grid->setRowStretch(row, rowStretch[row]);
    // The last row stays free for the push buttons, which are placed by hand; the rows are
    // packed closely so that the program font fits the dialog's smallest size.
    m_grid->setVerticalSpacing(4);
    m_grid->setRowMinimumHeight(4, ButtonHeight + 2);

    // The value box fills rows 0 and 1 of column 0, and the two radio groups take rows 2 and 3
    // below it.
    m_grid->addWidget(makeValueBox(), 0, 0, 2, 1);
    // The picture names also become the buttons' object names; their order must match the
    // Alignment and Layout enums, whose values index the button arrays.
    static const char *const alignPictures[] = { "alignleft", "aligncentre", "alignright" };
    static const char *const layoutPictures[] = { "straight", "arccw", "arcccw" };
    m_grid->addWidget(makeRadioGroup(TextAlignment, m_alignment, alignPictures), 2, 0);
    m_grid->addWidget(makeRadioGroup(TextLayout, m_layout, layoutPictures), 3, 0);
    m_grid->addWidget(makeToolRow(), 0, 1);

    m_editor = new VMultiLineEdit(this, QStringLiteral("text"));
    // The editor spans rows 1 and 2 beside the value box and the alignment group, so it grows with
    // both rows.
    m_grid->addWidget(m_editor, 1, 1, 2, 1);
    // The text is what the user came for: typing goes into it at once.
    m_editor->setFocus();

    auto *fontBox = new VGroupBox(languageText(TextFont), this, QStringLiteral("font"));
    auto *fontLayout = new QHBoxLayout(fontBox);
    m_fonts = new QComboBox(fontBox);
    m_fonts->setObjectName(QStringLiteral("fonts"));
    applyProgramFont(m_fonts);
    const VStrokeFonts *list = VStrokeFonts::instance();
    // A name is added only when no entry already matches it exactly, case included, so fonts
    // sharing a name appear once; accept maps the chosen name back to a number with getFontNumber.
    for (int i = 0; i < list->numFonts(); ++i) {
        const QString fontName = list->getFontName(i);
        if (m_fonts->findText(fontName, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            m_fonts->addItem(fontName);
    }
    fontLayout->addWidget(m_fonts);
    m_grid->addWidget(fontBox, 3, 1);

    // The push buttons are not placed in the grid; resizeEvent puts them into its free last row.
    const VDialogButtons buttons = makeDialogButtons(this);
    m_ok = buttons.ok;
    m_cancel = buttons.cancel;
    m_help = buttons.help;
    m_ok->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Return));

    // These are connected after every widget exists, so setting the height in setDataFromGraphic
    // below already calls adjustValuesToTextHeight, which does nothing while proportional is off.
    connect(m_proportional, &QCheckBox::toggled, this, &VFontDialog::proportional);
    connect(m_fields[Height], &QLineEdit::textChanged, this,
            &VFontDialog::adjustValuesToTextHeight);
    connect(m_fonts, &QComboBox::activated, this, &VFontDialog::fontChanged);

    setMinimumSize(500, 350);
    const VIni *ini = VIni::instance();
    // A stored size is used only when both sides are positive, and a stored place only when both
    // coordinates are past VIni::NotSet; otherwise the defaults stay.
    if (ini->fontDialogWindowWidth > 0 && ini->fontDialogWindowHeight > 0)
        resize(ini->fontDialogWindowWidth, ini->fontDialogWindowHeight);
    if (ini->fontDialogWindowX > VIni::NotSet && ini->fontDialogWindowY > VIni::NotSet)
        move(ini->fontDialogWindowX, ini->fontDialogWindowY);

    // This runs last because it needs every widget and every connection.
    setDataFromGraphic();
}

VFontDialog::~VFontDialog() = default;

QWidget *VFontDialog::makeValueBox()
{
    auto *box = new VGroupBox(languageText(TextValues), this, QStringLiteral("values"));
    auto *layout = new QGridLayout(box);
    layout->setContentsMargins(8, 2, 8, 2);
    layout->setHorizontalSpacing(6);
    layout->setVerticalSpacing(0);
    // The proportional box spans both columns of row 0; rows 1 to 6 follow with one label and one
    // field per Field.
    m_proportional = new VCheckBox(languageText(TextProportional), box, QStringLiteral("proportional"));
    layout->addWidget(m_proportional, 0, 0, 1, 2);
    // Object names are listed in Field order; the label text for field f is TextFirstField + f, so
    // Angle, at index 4, takes text 314.
    static const char *const names[FieldCount]
        = { "height", "letterspacing", "wordspacing", "linedistance", "angle", "radius" };
    for (int f = 0; f < FieldCount; ++f) {
        layout->addWidget(new VLabel(languageText(TextFirstField + f), box), f + 1, 0);
        m_fields[f] = new VLineEdit(box, QString::fromLatin1(names[f]));
        layout->addWidget(m_fields[f], f + 1, 1);
    }
    // A stretching empty row 7 keeps the rows packed at the top.
    layout->setRowStretch(7, 1);
    return box;
}

QWidget *VFontDialog::makeRadioGroup(int title, QRadioButton **buttons,
                                     const char *const *pictures)
{
    // Exactly three buttons are made, so buttons and pictures must each hold three entries; the
    // button ids 0 to 2 equal the enum value each button stands for.
    auto *group = new VButtonGroup(languageText(title), this);
    auto *layout = new QHBoxLayout(group);
    layout->setContentsMargins(6, 0, 6, 0);
    for (int i = 0; i < 3; ++i) {
        buttons[i] = new VRadioButton(group, QString::fromLatin1(pictures[i]));
        buttons[i]->setIcon(picture(pictures[i]));
        buttons[i]->setIconSize(QSize(PictureSize, PictureSize));
        group->addButton(buttons[i], i);
        layout->addWidget(buttons[i]);
    }
    return group;
}

QWidget *VFontDialog::makeToolRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new VLabel(languageText(TextEditor), row));
    layout->addStretch(1);
    static const char *const names[6] = { "clear", "load", "save", "cut", "copy", "paste" };
    // Handlers, names and tool tip texts TextFirstTool + i share one order, so index 3 is cut,
    // with text 320; toolButton indexes m_tools the same way.
    void (VFontDialog::*const handlers[6])() = { &VFontDialog::clearText, &VFontDialog::loadText,
                                              &VFontDialog::saveText,  &VFontDialog::cutText,
                                              &VFontDialog::copyText,  &VFontDialog::pasteText };
    for (int i = 0; i < 6; ++i) {
        // A sunken vertical line sets the clipboard tools apart from clear, load and save.
        if (i == 3) {
            auto *line = new QFrame(row);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            layout->addWidget(line);
        }
        m_tools[i] = new VToolButton(row, QString::fromLatin1(names[i]));
        m_tools[i]->setIcon(picture(names[i]));
        m_tools[i]->setIconSize(QSize(PictureSize, PictureSize));
        m_tools[i]->setToolTip(languageText(TextFirstTool + i));
        connect(m_tools[i], &QToolButton::clicked, this, handlers[i]);
        layout->addWidget(m_tools[i]);
    }
    return row;
}

VToolButton *VFontDialog::toolButton(int index) const
{
    // Any index outside 0 to 5 gives null instead of reading past m_tools.
    return index >= 0 && index < 6 ? m_tools[index] : nullptr;
}

void VFontDialog::setText(const QString &text)
{
    m_editor->setContent(text);
}

void VFontDialog::setDataFromGraphic()
{
    // Without a drawing, the widgets keep what they show.
    if (!m_graphic)
        return;
    const VGraphic &g = *m_graphic;
    const float values[FieldCount] = { g.textHeight,      g.textLetterSpacing, g.textWordSpacing,
                                       g.textLineDistance, g.textAngle,         g.textRadius };
    // Font and height first: switching proportional on works the spacings out from them.
    if (g.textFont >= 0 && g.textFont < VStrokeFonts::instance()->numFonts()) {
        // A font number out of range, or a name missing from the list, leaves the current font
        // selected.
        const int index = m_fonts->findText(VStrokeFonts::instance()->getFontName(g.textFont),
                                            Qt::MatchFixedString | Qt::MatchCaseSensitive);
        if (index >= 0)
            m_fonts->setCurrentIndex(index);
    }
    // The values are written in the same format that fieldRefusal compares against, so fields left
    // untouched give back the drawing's exact floats.
    for (int f = 0; f < FieldCount; ++f)
        m_fields[f]->setText(fieldText(values[f], MeasureDecimals));
    m_proportional->setChecked(g.textProportional);
    // This is also called directly because setChecked emits toggled only on a change, and the
    // enabled states and spacings must follow the drawing either way.
    proportional(g.textProportional);

    const quint32 flags = g.textFlags;
    // Right wins over centre and centre over left when several bits are set; with none of them
    // set, Left is chosen.
    m_alignment[(flags & VElement::TEXTRIGHT)        ? Right
                : (flags & VElement::TEXTCENTER)     ? Centre
                                                     : Left]
        ->setChecked(true);
    // Counter-clockwise is tested before clockwise; flags with neither bit give Straight.
    m_layout[(flags & VElement::TEXTARCCCW)     ? ArcCounterClockwise
             : (flags & VElement::TEXTARCCW)    ? ArcClockwise
                                                : Straight]
        ->setChecked(true);
}

void VFontDialog::proportional(bool on)
{
    // While on, the spacings are derived rather than typed, so their fields are disabled;
    // switching off leaves the derived values in place to edit.
    for (Field f : { LetterSpacing, WordSpacing, LineDistance })
        m_fields[f]->setEnabled(!on);
    if (on)
        adjustValuesToTextHeight();
}

void VFontDialog::fontChanged(int)
{
    // The index is not needed, because adjustValuesToTextHeight reads the current name again.
    adjustValuesToTextHeight();
}

void VFontDialog::adjustValuesToTextHeight()
{
    // While off, the spacings are the user's own and stay untouched.
    if (!m_proportional->isChecked())
        return;
    // A height that is no number leaves the spacings as they are; OK says why.
    double height = 0.0;
    // A negative height still counts as a number here, so the spacings follow it; refusal turns it
    // away on OK.
    if (!VLineEdit::numberRefusal(m_fields[Height]->text(), -VMaxCoordinate, VMaxCoordinate,
                                  height)
             .isEmpty())
        return;
    const VStrokeFonts *list = VStrokeFonts::instance();
    // The font is found by the name shown, the same way accept stores it.
    const int font = list->getFontNumber(m_fonts->currentText());
    // Each spacing is the height times the font's factor: a height of 2 with a factor of 0.25
    // shows 0.5.
    const struct
    {
        Field field;
        float factor;
    } spacings[] = {
        { LetterSpacing, list->getLetterSpacingFactor(font) },
        { WordSpacing, list->getWordSpacingFactor(font) },
        { LineDistance, list->getLineDistanceFactor(font) },
    };
    // Worked out in double and shown as the float the drawing keeps.
    for (const auto &s : spacings)
        m_fields[s.field]->setText(fieldText(float(height * double(s.factor)), MeasureDecimals));
}

// The six tool handlers only forward to the editor; makeToolRow connects them by index.
void VFontDialog::clearText()
{
    m_editor->clear();
}

void VFontDialog::loadText()
{
    m_editor->loadText();
}

void VFontDialog::saveText()
{
    m_editor->saveText();
}

void VFontDialog::cutText()
{
    m_editor->cut();
}

void VFontDialog::copyText()
{
    m_editor->copy();
}

void VFontDialog::pasteText()
{
    m_editor->paste();
}

QString VFontDialog::fieldRefusal(Field f, float *value) const
{
    // A field left as it was shown keeps the drawing's exact value: six decimals do not
    // hold every float (1.4 x 3.33 is 4.6619997, shown as 4.662, read back as 4.6620002).
    const QString typed = m_fields[f]->text();
    if (m_graphic && typed == fieldText(*graphicValue(f), MeasureDecimals)) {
        *value = *graphicValue(f);
        return QString();
    }
    // Otherwise the text must be a number within plus or minus VMaxCoordinate; value is set even
    // when a reason comes back, and callers check the reason first.
    double number = 0.0;
    const QString reason
        = VLineEdit::numberRefusal(typed, -VMaxCoordinate, VMaxCoordinate, number);
    *value = float(number);
    return reason;
}

float *VFontDialog::graphicValue(Field f) const
{
    // A drawing is required here. The pointers, in Field order, point into it, so accept writes
    // each value through them.
    VGraphic &g = *m_graphic;
    float *const values[FieldCount] = { &g.textHeight,       &g.textLetterSpacing,
                                        &g.textWordSpacing,  &g.textLineDistance,
                                        &g.textAngle,        &g.textRadius };
    return values[f];
}

QString VFontDialog::refusal(Field *field, float *values) const
{
    // Fields are checked in Field order and the first reason wins; field is set before each check,
    // so it names the refused field.
    for (int f = 0; f < FieldCount; ++f) {
        *field = Field(f);
        const QString reason = fieldRefusal(Field(f), &values[f]);
        if (!reason.isEmpty())
            return reason;
    }
    *field = Height;
    // Written as "not greater than zero" so that a NaN height is refused too.
    if (!(values[Height] > 0.0f))
        return languageText(TextHeightNotPositive);
    *field = FieldCount;
    // A positive result names an overlong line; its number is put after the message.
    const int line = VMultiLineEdit::overlongLine(m_editor->content());
    if (line > 0)
        return languageText(TextLineTooLong) + QLatin1Char(' ') + QString::number(line);
    return QString();
}

void VFontDialog::accept()
{
    // The zeroed values are filled in by refusal before anything reads them.
    Field field = FieldCount;
    float values[FieldCount] = {};
    const QString reason = refusal(&field, values);
    // On any refusal the dialog stays open and nothing reaches the drawing.
    if (!reason.isEmpty()) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), reason, QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("refusal"));
        box.exec();
        // Asked again, with the refused value ready to be overwritten.
        if (field < FieldCount) {
            m_fields[field]->setFocus();
            m_fields[field]->selectAll();
        }
        return;
    }
    // Without a drawing, only the text is kept.
    if (m_graphic) {
        VGraphic &g = *m_graphic;
        g.textProportional = m_proportional->isChecked();
        for (int f = 0; f < FieldCount; ++f)
            *graphicValue(Field(f)) = values[f];
        // textFlags is replaced by the alignment and layout bits alone, so any other bits it held
        // are dropped.
        const quint32 alignment = m_alignment[Right]->isChecked() ? VElement::TEXTRIGHT
            : m_alignment[Centre]->isChecked()                    ? VElement::TEXTCENTER
                                                                  : VElement::TEXTLEFT;
        const quint32 layout = m_layout[ArcCounterClockwise]->isChecked() ? VElement::TEXTARCCCW
            : m_layout[ArcClockwise]->isChecked()                         ? VElement::TEXTARCCW
                                                                          : VElement::TEXTSTRAIGHT;
        g.textFlags = alignment | layout;
        g.textFont = VStrokeFonts::instance()->getFontNumber(m_fonts->currentText());
    }
    // This is kept only on success, so text() stays empty until an OK passes every check.
    m_text = m_editor->content();
    QDialog::accept();
}

void VFontDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The size is stored at every resize, so the next dialog opens with the last size.
    VIni::instance()->fontDialogWindowWidth = w;
    VIni::instance()->fontDialogWindowHeight = h;
    // The margin grows with the width. At 610 by 400, m is 10 and top is 368, so OK, Cancel and
    // Help sit at x 360, 440 and 520 and end 10 pixels from the right edge.
    const int m = w / 61;
    const int top = h - m - ButtonHeight;
    m_ok->setGeometry(w - m - 3 * ButtonWidth, top, ButtonWidth, ButtonHeight);
    m_cancel->setGeometry(w - m - 2 * ButtonWidth, top, ButtonWidth, ButtonHeight);
    m_help->setGeometry(w - m - ButtonWidth, top, ButtonWidth, ButtonHeight);
}

void VFontDialog::moveEvent(QMoveEvent *event)
{
    QDialog::moveEvent(event);
    // The place is stored on every move, like the size, for the next dialog.
    VIni::instance()->fontDialogWindowX = x();
    VIni::instance()->fontDialogWindowY = y();
}
