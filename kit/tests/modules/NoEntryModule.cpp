// A library that exports no ShowDllForm.
extern "C" int SomethingElse()
{
    return -1;
}
