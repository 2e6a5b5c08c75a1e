// Object storage on disk for the stand-in: whole objects and the parts of
// multipart uploads. Bytes are streamed in and out, never held whole. Paths
// are made by the service (`{folder}/{uuid}/{clean name}`); a path from a
// request is checked against that form before it comes near the disk.
import { createHash, randomUUID } from "node:crypto";
import { once } from "node:events";
import fs from "node:fs";
import path from "node:path";
import { Transform, type Readable } from "node:stream";
import { pipeline } from "node:stream/promises";

export const UPLOAD_FOLDERS = ["annexes", "files", "chat"] as const;
export type UploadFolder = (typeof UPLOAD_FOLDERS)[number];
/** Folders only the service writes to (spreadsheets waiting for import, finished exports). */
export type ServiceFolder = "spreadsheets";

const OBJECT_PATH = /^(annexes|files|chat|spreadsheets)\/[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\/[^/\\\0]{1,200}$/;
const UPLOAD_KEY = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;

/** A name safe as the last segment of a path: no directories, control characters or leading dots. */
export function cleanFileName(name: string): string {
  const base = name.split(/[/\\]/).pop() ?? "";
  const cleaned = base
    .replace(/[^\p{L}\p{N} ._()-]/gu, "_")
    .replace(/^[.\s]+/, "")
    .trim()
    .slice(-200);
  return cleaned === "" ? "arquivo" : cleaned;
}

export const isObjectPath = (text: string): boolean => OBJECT_PATH.test(text) && !text.split("/").includes("..");

export const newObjectPath = (folder: UploadFolder | ServiceFolder, name: string): string => `${folder}/${randomUUID()}/${cleanFileName(name)}`;

export class TooLarge extends Error {}

/** Counts and hashes what passes, refusing more than `limit` bytes. */
function meter(limit: number) {
  const hash = createHash("md5");
  let size = 0;
  const stream = new Transform({
    transform(chunk: Buffer, _encoding, done) {
      size += chunk.length;
      if (size > limit) return done(new TooLarge(`more than ${limit} bytes`));
      hash.update(chunk);
      done(null, chunk);
    },
  });
  return { stream, result: () => ({ size, etag: `"${hash.digest("hex")}"` }) };
}

export interface Written {
  size: number;
  etag: string;
}

export class ObjectStore {
  constructor(readonly root: string) {
    fs.mkdirSync(path.join(root, ".parts"), { recursive: true });
    fs.mkdirSync(path.join(root, ".incoming"), { recursive: true });
  }

  private objectFile(objectPath: string): string {
    if (!isObjectPath(objectPath)) throw new Error("invalid object path");
    const file = path.resolve(this.root, ...objectPath.split("/"));
    if (!file.startsWith(path.resolve(this.root) + path.sep)) throw new Error("invalid object path");
    return file;
  }

  private partsDir(uploadKey: string): string {
    if (!UPLOAD_KEY.test(uploadKey)) throw new Error("invalid upload key");
    return path.join(this.root, ".parts", uploadKey);
  }

  /** Streams into a private file, then moves it into place, so a broken upload never leaves half an object. */
  private async receive(source: Readable, target: string, limit: number): Promise<Written> {
    const incoming = path.join(this.root, ".incoming", randomUUID());
    const m = meter(limit);
    try {
      await pipeline(source, m.stream, fs.createWriteStream(incoming, { flags: "wx" }));
      fs.mkdirSync(path.dirname(target), { recursive: true });
      fs.renameSync(incoming, target);
      return m.result();
    } catch (error) {
      fs.rmSync(incoming, { force: true });
      throw error;
    }
  }

  putObject(objectPath: string, source: Readable, limit: number): Promise<Written> {
    return this.receive(source, this.objectFile(objectPath), limit);
  }

  putPart(uploadKey: string, partNumber: number, source: Readable, limit: number): Promise<Written> {
    return this.receive(source, path.join(this.partsDir(uploadKey), String(partNumber)), limit);
  }

  /** Joins the parts in order into the object, one part at a time, then drops them. */
  async completeParts(uploadKey: string, objectPath: string, partNumbers: number[]): Promise<number> {
    const dir = this.partsDir(uploadKey);
    const target = this.objectFile(objectPath);
    const incoming = path.join(this.root, ".incoming", randomUUID());
    let size = 0;
    try {
      const out = fs.createWriteStream(incoming, { flags: "wx" });
      for (const n of partNumbers) {
        for await (const chunk of fs.createReadStream(path.join(dir, String(n)))) {
          size += (chunk as Buffer).length;
          if (!out.write(chunk)) await once(out, "drain");
        }
      }
      await new Promise<void>((resolve, reject) => out.end((error?: Error | null) => (error ? reject(error) : resolve())));
      fs.mkdirSync(path.dirname(target), { recursive: true });
      fs.renameSync(incoming, target);
    } catch (error) {
      fs.rmSync(incoming, { force: true });
      throw error;
    }
    fs.rmSync(dir, { recursive: true, force: true });
    return size;
  }

  dropParts(uploadKey: string): void {
    fs.rmSync(this.partsDir(uploadKey), { recursive: true, force: true });
  }

  objectSize(objectPath: string): number | undefined {
    try {
      return fs.statSync(this.objectFile(objectPath)).size;
    } catch {
      return undefined;
    }
  }

  /** The object's first bytes (fewer when it is shorter). */
  readHead(objectPath: string, length: number): Buffer {
    const fd = fs.openSync(this.objectFile(objectPath), "r");
    try {
      const buffer = Buffer.alloc(length);
      return buffer.subarray(0, fs.readSync(fd, buffer, 0, length, 0));
    } finally {
      fs.closeSync(fd);
    }
  }

  readObject(objectPath: string): Readable {
    return fs.createReadStream(this.objectFile(objectPath));
  }

  removeObject(objectPath: string): void {
    const file = this.objectFile(objectPath);
    fs.rmSync(file, { force: true });
    fs.rmSync(path.dirname(file), { recursive: true, force: true });
  }
}
