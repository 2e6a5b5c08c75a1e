import { createHash, createPrivateKey, createPublicKey, generateKeyPairSync, sign, type KeyObject } from "node:crypto";

/**
 * A minisign key pair for update packages, in test mode only: one made per
 * run, or the Ed25519 key of a PEM file a test made (so a shell built for the
 * test can carry its public key). A real deployment signs its packages
 * elsewhere and the shell's compiled-in public key checks them.
 */
export class UpdateSigner {
  private readonly keyId: Buffer;
  private readonly privateKey: KeyObject;
  private readonly publicRaw: Buffer;

  constructor(pem?: string | Buffer) {
    this.privateKey = pem === undefined ? generateKeyPairSync("ed25519").privateKey : createPrivateKey(pem);
    if (this.privateKey.asymmetricKeyType !== "ed25519") throw new Error("the update signing key is not an Ed25519 key");
    // the raw key is the last 32 bytes of its DER form
    this.publicRaw = createPublicKey(this.privateKey).export({ format: "der", type: "spki" }).subarray(-32);
    // the same key always has the same id
    this.keyId = createHash("sha256").update(this.publicRaw).digest().subarray(0, 8);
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
