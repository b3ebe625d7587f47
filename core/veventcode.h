#ifndef VEVENTCODE_H
#define VEVENTCODE_H

// The codes a document turns the toolkit's mouse and key events into. Its point behaviour
// sees each code first, then the command object of the running command
// (VCommand::serveEvent); the shell and its panels send codes of their own through
// VShell::sendEvent. Plain ints, as they travel.
class VEventCode
{
public:
    // A mouse or key event the commands do not tell apart (a middle button press).
    static constexpr int Other = 0;
    // A command or point behaviour starts, and ends.
    static constexpr int Begin = 1;
    static constexpr int End = 2;

    static constexpr int LeftPressed = 10;
    static constexpr int LeftReleased = 11;
    static constexpr int RightPressed = 12;
    static constexpr int RightReleased = 13;
    static constexpr int MouseMoved = 14;
    static constexpr int MouseLeft = 15;
    static constexpr int MouseEntered = 16;

    static constexpr int KeyPressed = 20;
    static constexpr int KeyReleased = 21;
};

#endif // VEVENTCODE_H
