// "Exportar" of a note: the file is made on the page and saved as a download,
// with a toast while it is made and when it is saved or fails.
import { cleanFileName, downloadFile } from "../../desktop-bridge";
import { toast } from "../../core/ui";
import type { Note } from "../api/note-records";

export type ExportKind = "docx" | "pdf";

const writers: Record<ExportKind, () => Promise<(note: Note) => Promise<Blob>>> = {
  docx: async () => (await import("./docx-export")).exportNoteDocx,
  pdf: async () => (await import("./pdf-export")).exportNotePdf,
};

/** The name the file is saved under: the note's title, made safe for a file system. */
export const exportFileName = (note: Pick<Note, "title">, kind: ExportKind) => cleanFileName(`${(note.title ?? "").trim() || "Nota"}.${kind}`);

export async function exportNote(note: Note, kind: ExportKind): Promise<void> {
  const name = exportFileName(note, kind);
  const id = toast.loading(`Gerando ${name}…`);
  try {
    const blob = await (await writers[kind]())(note);
    const url = URL.createObjectURL(blob);
    try {
      await downloadFile(url, name);
    } finally {
      // both ways of saving have read the bytes by now
      URL.revokeObjectURL(url);
    }
    toast.success(`${name} baixado`, { id });
  } catch (failure) {
    const message = failure instanceof Error ? failure.message : String(failure);
    toast.error(`Falha ao exportar ${name}: ${message}`, { id });
  }
}
