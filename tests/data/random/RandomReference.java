// Writes reference.txt: values of the JDK's 48-bit generator, against which the
// game's generator is tested. Regenerate with
//   java RandomReference.java > reference.txt
// Each line: an operation, the seed as low and high 32-bit words, an argument
// (0 when the operation takes none), then the values drawn by a fresh generator.
// Floats and doubles are written as the decimal of their bit patterns.
import java.util.Random;

public class RandomReference {
  static class Exposed extends Random {
    Exposed(long seed) { super(seed); }
    int bits(int n) { return next(n); }
  }

  static final long[][] SEEDS = {
    {0L, 0L}, {42L, 0L}, {0xFFFFFFFFL, 0xFFFFFFFFL}, {0x12345678L, 0x9ABCDEF0L},
    {123456789L, 0L}, {0x80000000L, 0x7FFFFFFFL},
  };
  static final int COUNT = 12;

  static Exposed make(long[] s) { return new Exposed((s[1] << 32) | s[0]); }

  static void head(StringBuilder out, String op, long[] s, long arg) {
    out.append(op).append(' ').append(s[0]).append(' ').append(s[1]).append(' ').append(arg);
  }

  public static void main(String[] args) {
    StringBuilder out = new StringBuilder();
    int[] widths = {1, 7, 16, 24, 31, 32};
    int[] bounds = {1, 2, 6, 8, 10, 100, 1 << 30, (1 << 30) + 1, 0x7FFFFFFF, 1000000007};
    int[] byteCounts = {1, 4, 6, 7, 256};
    for (long[] s : SEEDS) {
      for (int w : widths) {
        Exposed r = make(s);
        head(out, "next", s, w);
        for (int i = 0; i < COUNT; i++) out.append(' ').append(r.bits(w));
        out.append('\n');
      }
      Exposed r = make(s);
      head(out, "int", s, 0);
      for (int i = 0; i < COUNT; i++) out.append(' ').append(r.nextInt());
      out.append('\n');
      for (int n : bounds) {
        r = make(s);
        head(out, "intn", s, n);
        for (int i = 0; i < COUNT; i++) out.append(' ').append(r.nextInt(n));
        out.append('\n');
      }
      r = make(s);
      head(out, "long", s, 0);
      for (int i = 0; i < COUNT; i++) out.append(' ').append(r.nextLong());
      out.append('\n');
      r = make(s);
      head(out, "boolean", s, 0);
      for (int i = 0; i < COUNT; i++) out.append(' ').append(r.nextBoolean() ? 1 : 0);
      out.append('\n');
      r = make(s);
      head(out, "float", s, 0);
      for (int i = 0; i < COUNT; i++) out.append(' ').append(Float.floatToIntBits(r.nextFloat()));
      out.append('\n');
      r = make(s);
      head(out, "double", s, 0);
      for (int i = 0; i < COUNT; i++) {
        out.append(' ').append(Double.doubleToLongBits(r.nextDouble()));
      }
      out.append('\n');
      for (int n : byteCounts) {
        r = make(s);
        byte[] bytes = new byte[n];
        r.nextBytes(bytes);
        head(out, "bytes", s, n);
        for (byte b : bytes) out.append(' ').append(b & 0xFF);
        out.append('\n');
      }
      // Every operation in turn on one generator: a step too many or too few anywhere
      // shows in all later values.
      r = make(s);
      head(out, "mixed", s, 0);
      byte[] six = new byte[6];
      for (int i = 0; i < 4; i++) {
        out.append(' ').append(r.nextInt());
        out.append(' ').append(r.nextInt(6));
        out.append(' ').append(r.nextInt(1000000007));
        out.append(' ').append(r.nextLong());
        out.append(' ').append(r.nextBoolean() ? 1 : 0);
        out.append(' ').append(Float.floatToIntBits(r.nextFloat()));
        out.append(' ').append(Double.doubleToLongBits(r.nextDouble()));
        r.nextBytes(six);
        for (byte b : six) out.append(' ').append(b & 0xFF);
      }
      out.append('\n');
    }
    System.out.print(out);
  }
}
