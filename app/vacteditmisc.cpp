#include "app/vactdrawsupport.h"
#include "app/vactedit.h"
#include "app/vappwin.h"
#include "app/vsnap.h"
#include "cam/vinputdialog.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "widgets/vfontdialog.h"

#include <QMessageBox>

// Texts to strokes, editing a text, delete, change of layer and the zero point.

using namespace VDrawSteps;

namespace {

constexpr int HintEditText = 410;
constexpr int HintZero = 413;
constexpr int NameEditText = 364;
constexpr int NameZero = 367;
constexpr int NameDelete = 365;
constexpr int NameLayer = 366;
constexpr int PromptLayer = 411;
constexpr int MessageNothingTagged = 496;
constexpr int ReasonOnLayerAlready = 931;

// The settings for new texts, which the text dialog shows and writes back.
struct TextSettings
{
    int font;
    float height, letterSpacing, wordSpacing, lineDistance, angle, radius;
    quint32 flags;
    bool proportional;
};

TextSettings settingsOf(const VGraphic *graphic)
{
    return { graphic->textFont,          graphic->textHeight,
             graphic->textLetterSpacing, graphic->textWordSpacing,
             graphic->textLineDistance,  graphic->textAngle,
             graphic->textRadius,        graphic->textFlags,
             graphic->textProportional };
}

// A text's own spacings, not proportional: the dialog would work them out anew from the
// height, and an unchanged OK would change the text.
TextSettings settingsOf(const VElement *text)
{
    return { int(text->a2), text->y2, text->x2, text->cx, text->cy, text->a1, text->cr,
             (text->flags & VElement::TEXTFLAGS), false };
}

void useSettings(VGraphic *graphic, const TextSettings &s)
{
    graphic->textFont = s.font;
    graphic->textHeight = s.height;
    graphic->textLetterSpacing = s.letterSpacing;
    graphic->textWordSpacing = s.wordSpacing;
    graphic->textLineDistance = s.lineDistance;
    graphic->textAngle = s.angle;
    graphic->textRadius = s.radius;
    graphic->textFlags = (graphic->textFlags & ~VElement::TEXTFLAGS) | s.flags;
    graphic->textProportional = s.proportional;
}

// Whether a shown element is tagged; says so when none is, before anything is asked.
bool hasTagged(VGraphic *graphic, int caption)
{
    if (graphic->hasTagged())
        return true;
    QMessageBox::information(VAppWin::getAppWin(), text(caption), text(MessageNothingTagged));
    return false;
}

// Only texts are highlighted and picked.
void armText(VGraphic *graphic)
{
    armNextElement(graphic, VElement::TEXT);
}

// The text dialog shows the picked text with its own settings; on OK the text is replaced.
// A cancelled dialog leaves the settings for new texts as they were.
void editOneText(VGraphic *graphic, VElement *text)
{
    const TextSettings before = settingsOf(graphic);
    useSettings(graphic, settingsOf(text));
    VFontDialog dialog(graphic, VAppWin::getAppWin());
    dialog.setText(text->text);
    if (dialog.exec() != QDialog::Accepted || !graphic->editText(text, dialog.text(), true))
        useSettings(graphic, before);
}

} // namespace

void VActEdit::editTextElements(int code)
{
    VGraphic *graphic = currentGraphic();
    if (code == VEventCode::Begin) {
        graphic->actionStep = 1;
        graphic->editTextElements(true);
    } else if (code == VEventCode::RightReleased && graphic->actionStep == 1) {
        end(graphic, false);
    }
}

void VActEdit::editText(int code)
{
    VGraphic *graphic = currentGraphic();
    const int step = graphic->actionStep;
    switch (code) {
    case VEventCode::Begin:
        armText(graphic);
        graphic->actionStep = 1;
        useDrawCursor(graphic);
        setHints(HintEditText, NameEditText);
        break;
    case VEventCode::MouseMoved:
        if (step == 1)
            armText(graphic);
        break;
    case VEventCode::LeftReleased: {
        VSnap *snap = currentSnap();
        if (step != 1 || !snap || !snap->snapToElement(true, VElement::TEXT, nullptr))
            break;
        if (VElement *text = foundElement(graphic); text && text->type == VElement::TEXT) {
            stopSnapper();
            editOneText(graphic, text);
            graphic->renderCanvas();
        }
        break;
    }
    case VEventCode::RightReleased:
        if (step == 1)
            end(graphic, false);
        break;
    default:
        break;
    }
}

void VActEdit::editDelete(int code)
{
    if (code != VEventCode::Begin)
        return;
    VGraphic *graphic = currentGraphic();
    graphic->actionStep = 1;
    if (hasTagged(graphic, NameDelete))
        graphic->editDelete(true);
    graphic->actionStep = -1;
    graphic->action = -1;
}

void VActEdit::editLayer(int code)
{
    if (code != VEventCode::Begin)
        return;
    VGraphic *graphic = currentGraphic();
    graphic->actionStep = 1;
    stopSnapper();
    graphic->moveAfterPaint = false;
    if (hasTagged(graphic, NameLayer)) {
        VInputDialog dialog(text(PromptLayer), QStringLiteral("default"), 'l', true, graphic,
                            VAppWin::getAppWin());
        if (dialog.exec() == QDialog::Accepted && !graphic->editLayer(dialog.getText(), true))
            showReason(ReasonOnLayerAlready);
    }
    graphic->actionStep = -1;
    graphic->action = -1;
}

void VActEdit::editZero(int code)
{
    VGraphic *graphic = currentGraphic();
    const int step = graphic->actionStep;
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, true, HintZero, NameZero);
        break;
    case VEventCode::MouseMoved:
        if (step == 1)
            showMarker();
        break;
    case VEventCode::LeftReleased: {
        float x = 0, y = 0;
        if (step == 1 && takePoint(&x, &y)) {
            stopSnapper();
            // Hidden layers move too and stay hidden: the origin is the drawing's.
            graphic->editMoveLive(-double(x), -double(y), true);
            showMarker();
        }
        break;
    }
    case VEventCode::RightReleased:
        if (step == 1)
            end(graphic, false);
        break;
    default:
        break;
    }
}
