#ifndef VREFUSEDCHANGES_H
#define VREFUSEDCHANGES_H

// How many element transforms on this thread were refused so far because their result was
// not finite or left the drawing's range (the element then stays as it was). An edit
// compares it before and after a transform to leave out a copy that cannot be held.
int refusedElementChanges();

#endif // VREFUSEDCHANGES_H
