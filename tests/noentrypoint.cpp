// A shared library that is not the hash library: it lacks the entry point.
extern "C" int somethingElse() {
    return 0;
}
