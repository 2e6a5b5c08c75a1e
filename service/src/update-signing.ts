import { createHash, generateKeyPairSync, randomBytes, sign, type KeyObject } from "node:crypto";

/**
 * A minisign key pair for update packages. The stand-in makes one per run in
 * test mode only; a real deployment signs its packages elsewhere and the
 * shell's compiled-in public key checks them.
 */
export class UpdateSigner {
  private readonly keyId = randomBytes(8);
  private readonly privateKey: KeyObject;
  private readonly publicRaw: Buffer;

  constructor() {
    const { privateKey, publicKey } = generateKeyPairSync("ed25519");
    this.privateKey = privateKey;
    // the raw key is the last 32 bytes of its DER form
    this.publicRaw = publicKey.export({ format: "der", type: "spki" }).subarray(-32);
  }

  /** The public key as the two-line minisign text, in Base64 (the form the shell's build setting takes). */
  get publicKey(): string {
    const text = `untrusted comment: minisign public key of the stand-in's test updates\n${Buffer.concat([Buffer.from("Ed"), this.keyId, this.publicRaw]).toString("base64")}\n`;
    return Buffer.from(text).toString("base64");
  }

  /** A prehashed minisign signature of `data`, naming its version in the trusted comment, in Base64. */
  signature(data: Buffer, version: string, file: string): string {
    const digest = createHash("blake2b512").update(data).digest();
    const signature = sign(null, digest, this.privateKey);
    const trusted = `timestamp:${Math.floor(Date.now() / 1000)}\tfile:${file}\tversion:${version}`;
    const global = sign(null, Buffer.concat([signature, Buffer.from(trusted)]), this.privateKey);
    const text = [
      "untrusted comment: signature from the stand-in's test key",
      Buffer.concat([Buffer.from("ED"), this.keyId, signature]).toString("base64"),
      `trusted comment: ${trusted}`,
      global.toString("base64"),
      "",
    ].join("\n");
    return Buffer.from(text).toString("base64");
  }
}
