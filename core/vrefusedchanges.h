#ifndef VREFUSEDCHANGES_H
#define VREFUSEDCHANGES_H

// How many element transforms on this thread were refused so far because their result was
// not finite (the element then stays as it was). An edit compares it before and after a
// transform to leave out a copy that floats cannot hold.
int refusedElementChanges();

#endif // VREFUSEDCHANGES_H
