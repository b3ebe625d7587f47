#ifndef VREADNOTE_H
#define VREADNOTE_H

#include <QString>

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

    // Why the file cannot be taken into memory as a whole (the reasons of VFileBase::loadFile
    // failing), or Unreadable when nothing more is known.
    static int whyUnreadable(const QString &fileName, qint64 maxSize);
};

#endif // VREADNOTE_H
