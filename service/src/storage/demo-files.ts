// Files on a few demo cards, so a new user of the demo sees attachments and a
// card cover on the Marketing board. The picture is drawn here, not shipped.
import { Readable } from "node:stream";
import { deflateSync } from "node:zlib";
import type { Db } from "../db/database.js";
import { formatDate } from "../dates.js";
import { annexCountOf, demoCardByTitle, insertAnnex } from "../models/annexes.js";
import { userByEmail } from "../models/users.js";
import { newObjectPath, type Storage } from "./index.js";

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes: Buffer): number {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff]! ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type: string, data: Buffer): Buffer {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

/** A 320 × 180 picture: a diagonal blend from purple to teal (`flip`: from teal to purple). */
export function demoPicture(options: { flip?: boolean } = {}): Buffer {
  const width = 320;
  const height = 180;
  const rows = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; y++) {
    const row = y * (width * 3 + 1);
    for (let x = 0; x < width; x++) {
      const blend = (x / width + y / height) / 2;
      const t = options.flip ? 1 - blend : blend;
      rows[row + 1 + x * 3] = Math.round(109 + (20 - 109) * t);
      rows[row + 2 + x * 3] = Math.round(40 + (184 - 40) * t);
      rows[row + 3 + x * 3] = Math.round(217 + (166 - 217) * t);
    }
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header), chunk("IDAT", deflateSync(rows)), chunk("IEND", Buffer.alloc(0))]);
}

const DEMO_FILES: Array<{ card: string; name: string; mime: string; bytes: () => Buffer }> = [
  { card: "Ilustrações do site", name: "ilustracao-home.png", mime: "image/png", bytes: () => demoPicture() },
  {
    card: "Roteiro do webinar",
    name: "roteiro-webinar.txt",
    mime: "text/plain",
    bytes: () => Buffer.from("Roteiro do webinar\n\n1. Boas-vindas (5 min)\n2. Demonstração do quadro (20 min)\n3. Perguntas (15 min)\n", "utf8"),
  },
];

/** Attaches the demo files to their cards, once (a card that has attachments is left alone). */
export async function seedDemoFiles(db: Db, storage: Storage, owner: string, now: Date): Promise<void> {
  const user = userByEmail(db, owner);
  for (const file of DEMO_FILES) {
    const card = demoCardByTitle(db, file.card);
    if (!card || annexCountOf(db, card.id) > 0) continue;
    const bytes = file.bytes();
    const path = newObjectPath("annexes", file.name);
    await storage.objects.putObject(path, Readable.from([bytes]), bytes.length);
    insertAnnex(db, {
      card_id: card.id,
      user_id: user?.id ?? null,
      name: file.name,
      extension: file.name.split(".").pop()!,
      mime: file.mime,
      size_bytes: bytes.length,
      path,
      created_at: formatDate(now),
    });
  }
}
