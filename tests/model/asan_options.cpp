// The model tests ask the system for impossible amounts of memory to see
// the out-of-memory path; the address sanitizer must then return null, as
// the system allocator does, instead of stopping the test.
extern "C" const char *__asan_default_options() {
    return "allocator_may_return_null=1";
}
