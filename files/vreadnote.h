#ifndef VREADNOTE_H
#define VREADNOTE_H

#include <QString>

class VDrawing;

// What a reader has to tell about a file: the language text of the reason why it could not be
// opened, or of a remark on what was opened. The reasons stand after "Could not open <name>:";
// the remarks take the place of "Opened" before the name.
class VReadNote
{
public:
    static constexpr int None = 0;

    // Reasons of a failed open.
    static constexpr int Missing = 443;
    static constexpr int NotAFile = 444;
    static constexpr int TooLarge = 445;
    static constexpr int Unreadable = 446;
    static constexpr int Empty = 447;
    static constexpr int UnknownType = 448;
    static constexpr int NotDxf = 449;
    static constexpr int EndlessProgram = 453;

    // Remarks on an open that took place.
    static constexpr int NoElements = 450;
    static constexpr int CutShort = 451;
    // Block references would have made more elements than a drawing takes.
    static constexpr int BlocksCutShort = 458;
    // Stands before the list of what a reader passed over.
    static constexpr int PassedOver = 504;
    static constexpr int InInches = 459;
    // Arcs outside the XY plane were drawn as their projection into it.
    static constexpr int Flattened = 640;

    // Why a read is not whole (readFault), beside the reasons of a failed open.
    static constexpr int EndsEarly = 584;
    static constexpr int TooManyElements = 585;
    static constexpr int OutOfMemory = 586;
    static constexpr int HoldsNothing = 587;
    // "<n> <588> <m> <589>": elements that went to "default" as the drawing's layer list was
    // full, and the layers they named.
    static constexpr int ElementsOn = 588;
    static constexpr int LayersPastLimit = 589;

    // Why the file cannot be taken into memory as a whole (the reasons of VFileBase::loadFile
    // failing), or Unreadable when nothing more is known.
    static int whyUnreadable(const QString &fileName, qint64 maxSize);

    // Whether a read into the drawing (VDrawing::loadFile, with its result and note) is whole:
    // it gave a drawing, the file ended where it says it ends, every element the file makes
    // found a place and memory held out; and the drawing got an element, unless mayBeEmpty.
    // 0 when whole, else the language text of why not. Both a save's read-back and reading a
    // changed file again take a read only when it is whole.
    static int readFault(const VDrawing &read, bool loaded, int note, bool mayBeEmpty = false);
    static bool isWholeRead(const VDrawing &read, bool loaded, int note, bool mayBeEmpty = false)
    {
        return readFault(read, loaded, note, mayBeEmpty) == None;
    }
};

#endif // VREADNOTE_H
