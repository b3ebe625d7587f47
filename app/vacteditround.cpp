/*
 * Round and bevel share one picking sequence: pick takes a first element, then a second that must
 * meet it, and stores in the shared picks both elements, the corner side of each click and, for a
 * circle crossed twice, the click angle. Bevel reads its two distances and cuts at that corner in
 * the same click. Round adds a third step where each move recomputes the fillet centres for the
 * typed radius and previews the nearest one, and the click builds it. Both commands keep their
 * typed values and trim choice in one static RoundValues, and refill the input panel from it on
 * Begin.
 */
#include "app/vactedit.h"

#include "app/vactdrawsupport.h"
#include "core/velement.h"
#include "core/veventcode.h"
#include "core/vgraphic.h"
#include "core/vmath.h"
#include "widgets/vinputpanel.h"

#include <QList>
#include <QPair>
#include <QPixmap>

#include <algorithm>
#include <iterator>

// Round and bevel: a fillet arc or a chamfer line at the corner of two picked elements.

using namespace VDrawSteps;

namespace {

constexpr int HintRoundFirst = 399;
constexpr int HintRoundSecond = 400;
constexpr int HintRoundCorner = 401;
constexpr int HintBevelFirst = 406;
constexpr int HintBevelSecond = 407;
constexpr int NameRound = 361;
constexpr int NameBevel = 362;
constexpr int LabelRadius = 402;
constexpr int LabelTrim = 403;
constexpr int LabelKeep = 404;
constexpr int LabelGroup = 405;
constexpr int LabelDistance1 = 408;
constexpr int LabelDistance2 = 409;
// Why a round or bevel changed nothing.
constexpr int ReasonBevelDistance = 486;
constexpr int ReasonRadius = 487;
constexpr int ReasonNoFillet = 488;
constexpr int ReasonNoBevel = 489;
constexpr int ReasonNoCorner = 761;
// The private event of round: compute the fillet centres anew.
constexpr int RecomputeCandidates = 8;
// The number of fillet-centre slots that nearestCandidate scans.
constexpr int MaxCandidates = VActEdit::MaxCandidates;
using Picks = VActEdit::RoundPicks;

// The typed values, kept for the whole run and offered again in every document.
struct RoundValues
{
    // The radius is also rewritten from the panel at every recomputation, not only when a click
    // takes it.
    float radius = 10.0f;
    bool roundTrim = false;
    float distance1 = 10.0f;
    float distance2 = 10.0f;
    bool bevelTrim = false;
};

RoundValues &roundValues()
{
    static RoundValues shared;
    return shared;
}

// The input panel: the typed values, then the choice between trimming and keeping.
void fillInput(VGraphic *graphic, const QList<QPair<int, float>> &rows, bool trim,
               const char *command)
{
    // Without a panel nothing is shown.
    VInputPanel *input = VAction::inputPanel();
    if (!input)
        return;
    input->reset();
    input->setGraphic(graphic);
    // Line edit k shows rows[k], so row 0 is the radius or the first distance, the index takeInput
    // and inputValue read.
    for (qsizetype row = 0; row < rows.size(); ++row) {
        input->addLineEdit(text(rows.at(row).first), false);
        input->setValue(int(row), rows.at(row).second);
    }
    input->addButtonGroup(text(LabelGroup));
    // Each command shows its own corner, trimmed and kept.
    const QString picture = QStringLiteral(":/resources/%1%2.xpm").arg(QLatin1String(command));
    // For "round" the first arg fills %1, giving ":/resources/round%2.xpm", and this arg makes
    // ":/resources/roundtrim.xpm"; trim is the first radio button, keep the second.
    input->addRadioButton(QPixmap(picture.arg(QLatin1String("trim"))), text(LabelTrim), 0, 1);
    input->addRadioButton(QPixmap(picture.arg(QLatin1String("keep"))), text(LabelKeep), 0, 1);
    input->arrangeRows();
    input->setRadioChecked(trim ? 0 : 1);
    input->adjustSize();
    input->show();
}

bool trimChecked(bool fallback)
{
    VInputPanel *input = VAction::inputPanel();
    // With no panel, or any negative answer, the remembered choice stands; otherwise 1 means trim
    // is checked.
    const int checked = input ? input->isRadioChecked(0) : -1;
    return checked < 0 ? fallback : checked == 1;
}

void forgetPicks(Picks &s)
{
    // Only the pointers are cleared; sides and angles are set again before use, and centres are
    // read only where a fresh recomputation marks them valid.
    s.first = nullptr;
    s.second = nullptr;
}

// Back to picking the first element.
void pickAgain(VGraphic *graphic, int typeGroup, int hint)
{
    stopSnapper();
    graphic->actionStep = 1;
    armNextElement(graphic, typeGroup);
    graphic->behaviorSnapNextElement(VEventCode::MouseMoved);
    setFirstHint(hint);
}

// The picking steps of both commands. True when the second pick found a corner: the two
// elements, their sides and the corner are then in the state.
bool pick(VGraphic *graphic, Picks &s, int code, int typeGroup, int hintSecond,
          VActEdit::Corner *corner)
{
    const int step = graphic->actionStep;
    VElement *first = shownElement(graphic, s.first);
    if (code == VEventCode::MouseMoved) {
        if (step == 1)
            armNextElement(graphic, typeGroup);
        else if (step == 2)
            armNextElement(graphic, typeGroup, first);
        return false;
    }
    if (code != VEventCode::LeftReleased)
        return false;
    VElement *found = foundElement(graphic);
    // A miss, or the first element picked again at step 2, leaves the step as it was.
    if (!found || (step == 2 && found == first))
        return false;
    if (step == 1) {
        stopSnapper();
        s.first = found;
        s.second = nullptr;
        // The first click is kept because its side and angle can only be worked out once the
        // corner is known.
        s.firstX = mouseX(graphic);
        s.firstY = mouseY(graphic);
        graphic->setSnapFilter(typeGroup, found);
        graphic->behaviorSnapNextElement(VEventCode::MouseMoved);
        graphic->actionStep = 2;
        setFirstHint(hintSecond);
        return false;
    }
    graphic->behaviorSnapNextElement(VEventCode::MouseMoved);
    const float secondX = mouseX(graphic);
    const float secondY = mouseY(graphic);
    // Parallel elements, or lines on one line, meet nowhere: the command waits for another
    // second element and says why.
    if (!VActEdit::findCorner(first, found, secondX, secondY, true, corner)) {
        // The step stays 2 and s.second stays null, so the next left click tries another second
        // element.
        showReason(ReasonNoCorner);
        return false;
    }
    s.second = found;
    // Each side comes from that element's own click relative to the corner, so the two clicks
    // choose independently.
    s.side1 = first->getSideOfPoint(s.firstX, s.firstY, corner->x, corner->y);
    s.side2 = found->getSideOfPoint(secondX, secondY, corner->x, corner->y);
    const auto angle = [&](const VElement *element, float x, float y) {
        return element->type == VElement::CIRCLE && corner->crossing
            ? getAngle(element->cx, element->cy, x, y)
            : 0.0f;
    };
    s.angle1 = angle(first, s.firstX, s.firstY);
    s.angle2 = angle(found, secondX, secondY);
    return true;
}

void computeCandidates(Picks &s, RoundValues &v)
{
    // Reading the panel each time lets a newly typed radius change the preview at the next move,
    // without a click.
    v.radius = inputValue(0, v.radius);
    // Clearing first means that, with a pick missing, no stale centre stays valid.
    std::fill(std::begin(s.valid), std::end(s.valid), false);
    if (s.first && s.second)
        s.first->getParallelIntersections(s.second, s.valid, s.centreX, s.centreY, v.radius);
}

// The valid centre nearest to the mouse, the lower index on ties; -1 when there is none.
int nearestCandidate(const Picks &s, float x, float y)
{
    int best = -1;
    float bestDistance = 0.0f;
    for (int k = 0; k < MaxCandidates; ++k) {
        if (!s.valid[k])
            continue;
        const float distance = getDistance(s.centreX[k], s.centreY[k], x, y);
        // Strict less keeps the lower index on ties: slots at distances 3 and 3 give the first.
        if (best < 0 || distance < bestDistance) {
            best = k;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

void VActEdit::editRound(int code)
{
    VGraphic *graphic = currentGraphic();
    Picks &s = m_round;
    RoundValues &v = roundValues();
    const int step = graphic->actionStep;
    // Picked elements that went away count as none.
    const bool picksGone
        = !shownElement(graphic, s.first) || (step == 3 && !shownElement(graphic, s.second));
    // Runs before every event but Begin, the private recompute included, so a pick that is no
    // longer shown sends the command back to step 1 instead of using it.
    if (step >= 2 && picksGone && code != VEventCode::Begin) {
        forgetPicks(s);
        pickAgain(graphic, VElement::GROUP_ALL, HintRoundFirst);
        return;
    }
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, false, HintRoundFirst, NameRound);
        armNextElement(graphic);
        fillInput(graphic, { { LabelRadius, v.radius } }, v.roundTrim, "round");
        break;
    case RecomputeCandidates:
        computeCandidates(s, v);
        break;
    case VEventCode::MouseMoved:
        if (step < 3) {
            pick(graphic, s, code, VElement::GROUP_ALL, HintRoundSecond, nullptr);
        } else if (step == 3) {
            editRound(RecomputeCandidates);
            const int k = nearestCandidate(s, mouseX(graphic), mouseY(graphic));
            if (k >= 0) {
                showPreview(graphic,
                            graphic->setPreviewElement(VElement::CIRCLE, s.centreX[k], s.centreY[k],
                                                       v.radius, 0, 0, false));
            } else {
                // No fillet for this radius: the old circle goes.
                graphic->drawPreviewElement(false, false);
                graphic->resetPreviewElement();
            }
        }
        break;
    case VEventCode::LeftReleased:
        if (step < 3) {
            Corner corner;
            if (pick(graphic, s, code, VElement::GROUP_ALL, HintRoundSecond, &corner)) {
                // Centres are computed while the step is still 2; step 3 is entered only when a
                // corner was found.
                editRound(RecomputeCandidates);
                graphic->actionStep = 3;
                setFirstHint(HintRoundCorner);
            }
        } else if (step == 3) {
            // A radius the panel cannot give leaves the command at step 3 with its picks.
            if (!takeInput(0, &v.radius))
                break;
            editRound(RecomputeCandidates);
            const int k = nearestCandidate(s, mouseX(graphic), mouseY(graphic));
            stopSnapper();
            // The negated form also turns away a NaN radius.
            if (!(v.radius >= VTolerance)) {
                showReason(ReasonRadius);
            } else if (k >= 0) {
                v.roundTrim = trimChecked(v.roundTrim);
                if (!graphic->editRound(s.first, s.second, v.radius, v.roundTrim, s.side1, s.side2,
                                        s.centreX[k], s.centreY[k], s.angle1, s.angle2, true))
                    showReason(ReasonNoFillet);
            } else {
                showReason(ReasonNoFillet);
            }
            // Made, refused or without a fillet, both picks are dropped and picking starts over.
            forgetPicks(s);
            pickAgain(graphic, VElement::GROUP_ALL, HintRoundFirst);
        }
        break;
    case VEventCode::RightReleased:
        if (step == 1) {
            end(graphic, true);
        } else if (step == 2) {
            forgetPicks(s);
            pickAgain(graphic, VElement::GROUP_ALL, HintRoundFirst);
        } else if (step == 3) {
            // Right click at step 3 keeps the first pick and asks only for a new second element.
            stopSnapper();
            s.second = nullptr;
            graphic->actionStep = 2;
            armNextElement(graphic, VElement::GROUP_ALL, s.first);
            setFirstHint(HintRoundSecond);
        }
        break;
    default:
        break;
    }
}

void VActEdit::editBevel(int code)
{
    VGraphic *graphic = currentGraphic();
    Picks &s = m_round;
    RoundValues &v = roundValues();
    const int step = graphic->actionStep;
    // Bevel never reaches step 3, so only the first pick is checked; the second is found and used
    // in one click.
    const bool picksGone = !shownElement(graphic, s.first);
    if (step == 2 && picksGone && code != VEventCode::Begin) {
        forgetPicks(s);
        pickAgain(graphic, VElement::GROUP_LINE_ARC, HintBevelFirst);
        return;
    }
    switch (code) {
    case VEventCode::Begin:
        begin(graphic, false, HintBevelFirst, NameBevel);
        armNextElement(graphic, VElement::GROUP_LINE_ARC);
        fillInput(graphic, { { LabelDistance1, v.distance1 }, { LabelDistance2, v.distance2 } },
                  v.bevelTrim, "bevel");
        break;
    case VEventCode::MouseMoved:
        pick(graphic, s, code, VElement::GROUP_LINE_ARC, HintBevelSecond, nullptr);
        break;
    case VEventCode::LeftReleased: {
        Corner corner;
        if (step != 1 && step != 2)
            break;
        // Distances are read only after a corner was found; if either row cannot be read, the
        // command stays at step 2 with s.second set, and the next click picks again.
        if (!pick(graphic, s, code, VElement::GROUP_LINE_ARC, HintBevelSecond, &corner)
            || !takeInput(0, &v.distance1) || !takeInput(1, &v.distance2))
            break;
        stopSnapper();
        v.bevelTrim = trimChecked(v.bevelTrim);
        // A distance of 0 would add a line of no length, a negative one lengthen the
        // elements past the corner.
        if (!(v.distance1 >= VTolerance) || !(v.distance2 >= VTolerance))
            showReason(ReasonBevelDistance);
        else if (!graphic->editBevel(s.first, s.second, v.distance1, v.distance2, v.bevelTrim,
                                     s.side1, s.side2, corner.x, corner.y, true))
            showReason(ReasonNoBevel);
        forgetPicks(s);
        pickAgain(graphic, VElement::GROUP_LINE_ARC, HintBevelFirst);
        break;
    }
    case VEventCode::RightReleased:
        if (step == 1) {
            end(graphic, true);
        } else if (step == 2) {
            forgetPicks(s);
            pickAgain(graphic, VElement::GROUP_LINE_ARC, HintBevelFirst);
        }
        break;
    default:
        break;
    }
}
