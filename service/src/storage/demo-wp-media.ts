// The files of the demo WhatsApp conversations, drawn here like the chat's.
import { Readable } from "node:stream";
import type { Db } from "../db/database.js";
import { DEMO_WP_MEDIA } from "../db/seed-whatsapp.js";
import { demoPdf, demoVoiceNote } from "./demo-chat-media.js";
import { demoPicture } from "./demo-files.js";
import { newObjectPath, type Storage } from "./index.js";

const BYTES: Record<string, () => Buffer> = {
  [DEMO_WP_MEDIA.picture]: () => demoPicture(),
  [DEMO_WP_MEDIA.proposal]: () => demoPdf("Comprovante do pedido"),
  [DEMO_WP_MEDIA.voice]: () => demoVoiceNote(4),
};

/** Stores the bytes of every seeded WhatsApp message that names a demo file and has none yet. */
export async function seedWhatsappMedia(db: Db, storage: Storage): Promise<void> {
  const rows = db.prepare("SELECT id, file_name FROM wp_messages WHERE media_path IS NULL AND file_name IS NOT NULL").all() as Array<{ id: string; file_name: string }>;
  for (const row of rows) {
    const make = BYTES[row.file_name];
    if (!make) continue;
    const bytes = make();
    const path = newObjectPath("files", row.file_name);
    await storage.objects.putObject(path, Readable.from([bytes]), bytes.length);
    db.prepare("UPDATE wp_messages SET media_path = ? WHERE id = ?").run(path, row.id);
  }
}
