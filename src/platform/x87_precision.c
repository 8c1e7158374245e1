/* The C runtime calls _fpreset at process start and, through its TLS callback, in every
   new thread. The runtime's own version leaves the x87 unit at 64-bit precision, so an
   i686 build rounded doubles differently from an SSE build (and main thread from workers).
   Ours sets the Windows default instead: 53-bit precision, round to nearest, every
   exception masked (0x27F). Each operation then rounds exactly as IEEE double. */
void _fpreset(void);
void fpreset(void);

void _fpreset(void) {
#if defined(__i386__) || defined(__x86_64__)
  const unsigned short controlWord = 0x27F;
  __asm__ __volatile__("fninit\n\tfldcw %0" : : "m"(controlWord));
#endif
}

void fpreset(void) __attribute__((alias("_fpreset")));
