// Presigned storage addresses: an HMAC over the method, the object path, the
// upload and part it belongs to, the reader it was made for and the expiry.
// The key is made at start, so addresses die with the process; the page signs
// again when one is refused.
import { createHmac, randomBytes, timingSafeEqual } from "node:crypto";

export interface SignedTarget {
  method: "PUT" | "GET";
  path: string;
  /** The upload the address belongs to ("" for downloads). */
  upload: string;
  /** 0 for a whole object. */
  part: number;
  /** The user a download was made for, whose access is checked again when it is used; 0 for none. */
  reader: number;
  /** Epoch seconds. */
  expires: number;
}

export class UrlSigner {
  private readonly key = randomBytes(32);

  private mac(t: SignedTarget): string {
    return createHmac("sha256", this.key).update([t.method, t.path, t.upload, String(t.part), String(t.reader), String(t.expires)].join("\n")).digest("hex");
  }

  query(t: SignedTarget): string {
    const params = new URLSearchParams({ path: t.path, expires: String(t.expires), sig: this.mac(t) });
    if (t.upload) params.set("upload", t.upload);
    if (t.part) params.set("part", String(t.part));
    if (t.reader) params.set("reader", String(t.reader));
    return params.toString();
  }

  /** The target of a signed query when its signature holds and it has not expired; otherwise null. */
  verify(method: "PUT" | "GET", query: Record<string, unknown>, nowSeconds: number): SignedTarget | null {
    const text = (v: unknown) => (typeof v === "string" ? v : "");
    const target: SignedTarget = {
      method,
      path: text(query.path),
      upload: text(query.upload),
      part: Number(text(query.part) || "0"),
      reader: Number(text(query.reader) || "0"),
      expires: Number(text(query.expires)),
    };
    if (!Number.isInteger(target.part) || !Number.isInteger(target.reader) || !Number.isFinite(target.expires) || target.expires < nowSeconds) return null;
    const given = Buffer.from(text(query.sig), "hex");
    const wanted = Buffer.from(this.mac(target), "hex");
    return given.length === wanted.length && timingSafeEqual(given, wanted) ? target : null;
  }
}
