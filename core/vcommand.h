#ifndef VCOMMAND_H
#define VCOMMAND_H

class VDrawing;
class VElement;
class VGraphic;

// What a document asks of a command object: carry out one event code (VEventCode) for a
// behaviour number of the command's range. The command classes live above the drawing core;
// a document reaches them only through this interface.
class VCommand
{
public:
    virtual ~VCommand();

    virtual void serveEvent(int behavior, int code) = 0;
    // The element of the drawing goes away (undone, deleted, its layer removed, freed): a
    // command that remembers it across steps forgets it.
    virtual void forgetElement(const VDrawing *drawing, const VElement *element);
    // Every element of the drawing goes (it is emptied or closed).
    virtual void forgetDrawing(const VDrawing *drawing);
};

// Makes the command objects and the snapper of a new document and hands them to it
// (VGraphic::setCommand, VGraphic::setSnapper). The program's main and the test main install
// it; without one a document has no commands.
using VCommandFactory = void (*)(VGraphic *graphic);

#endif // VCOMMAND_H
