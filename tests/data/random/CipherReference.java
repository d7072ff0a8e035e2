// Writes cipher_reference.txt: permutations and enciphered texts worked out with the
// JDK's generator and CRC-32, against which the game's stream cipher is tested.
// Regenerate with
//   java CipherReference.java > cipher_reference.txt
// The three constants below are copies of core/CipherConstants.h.
// Lines:
//   shared <256 entries>                      the shared scramble permutation
//   key <hex of the key text> <256 entries>   the permutation keyed from that text
//   encipher <key number> <hex of key text> <hex of plain text> <hex of result>
import java.util.Random;
import java.util.zip.CRC32;

public class CipherReference {
  static final long SHARED_SEED = 0x2F6A9C3D51E7B48BL;
  static int keyByte(int entry) { return entry & 0x7F; }
  static final int ZERO_SUBSTITUTE = 0x80;

  static int[] keyed(long seed) {
    byte[] key = new byte[256];
    new Random(seed).nextBytes(key);
    int[] p = new int[256];
    for (int i = 0; i < 256; i++) p[i] = i;
    int j = 0;
    for (int i = 0; i < 256; i++) {
      j = (j + p[i] + (key[i] & 0xFF)) & 0xFF;
      int t = p[i]; p[i] = p[j]; p[j] = t;
    }
    return p;
  }

  static int[] fromText(byte[] text) {
    int sum = 0;
    for (byte b : text) sum += b;
    boolean zero = text.length == 0 || (text.length == 1 && text[0] == '0');
    return keyed(zero ? 0 : (long) sum);
  }

  static String hex(byte[] bytes) {
    StringBuilder s = new StringBuilder("x");
    for (byte b : bytes) s.append(String.format("%02X", b & 0xFF));
    return s.toString();
  }

  static String encipher(int keyNumber, byte[] keyText, byte[] plain) {
    int[] p = fromText(keyText);
    CRC32 crc = new CRC32();
    crc.update(plain);
    long offset = Math.abs((long) keyNumber);
    StringBuilder out = new StringBuilder();
    byte[] c = new byte[plain.length];
    for (int i = 0; i < plain.length; i++) {
      int v = (plain[i] & 0xFF) ^ keyByte(p[(int) ((offset + i) % 256)]);
      c[i] = (byte) (v == 0 ? ZERO_SUBSTITUTE : v);
    }
    byte[] tail = ("C" + crc.getValue()).getBytes();
    byte[] all = new byte[c.length + tail.length];
    System.arraycopy(c, 0, all, 0, c.length);
    System.arraycopy(tail, 0, all, c.length, tail.length);
    return hex(all);
  }

  static void entries(StringBuilder out, int[] p) {
    for (int v : p) out.append(' ').append(v);
    out.append('\n');
  }

  public static void main(String[] args) throws Exception {
    StringBuilder out = new StringBuilder("shared");
    entries(out, keyed(SHARED_SEED));
    byte[][] keys = {
      "".getBytes(), "0".getBytes(), "abc".getBytes(), "secret key".getBytes(),
      {(byte) 0xC3, (byte) 0xA9, (byte) 0xFF}, {1, -1}, "00".getBytes(),
    };
    for (byte[] k : keys) {
      out.append("key ").append(hex(k));
      entries(out, fromText(k));
    }
    byte[] plain = "score=1234&name=Bob%20Smith&level=hard".getBytes("US-ASCII");
    int[] numbers = {0, 5, -5, 255, 256, 300, Integer.MAX_VALUE, Integer.MIN_VALUE};
    for (int n : numbers) {
      out.append("encipher ").append(n).append(" ").append(hex("abc".getBytes()))
          .append(" ").append(hex(plain)).append(" ")
          .append(encipher(n, "abc".getBytes(), plain)).append('\n');
    }
    byte[] high = new byte[300];
    for (int i = 0; i < high.length; i++) high[i] = (byte) (i * 7);
    out.append("encipher -77 ").append(hex(keys[4])).append(" ").append(hex(high)).append(" ")
        .append(encipher(-77, keys[4], high)).append('\n');
    System.out.print(out);
  }
}
