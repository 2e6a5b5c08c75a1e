// The notes exports and the folder reorder, exposed to the benchmark driver.
import { exportNoteDocx } from "../../page/notes/export/docx-export";
import { exportNotePdf } from "../../page/notes/export/pdf-export";
import { planFolderDrop, walkFolders } from "../../page/notes/tree/notes-style";
import type { FolderNote } from "../../page/notes/api/note-records";

const WORDS = "o planejamento do trimestre pede metas claras prazos revistos e uma conversa franca com cada equipe sobre o que travou".split(" ");

/** About `pages` A4 pages of 12-point text with `images` pictures spread through it. */
function longNote(pages: number, images: number, pictureUrl: (i: number) => string) {
  const blocks: unknown[] = [];
  const paragraphs = pages * 8;
  for (let i = 0; i < paragraphs; i++) {
    const words = Array.from({ length: 60 }, (_, w) => WORDS[(i * 7 + w) % WORDS.length]);
    if (i % 10 === 0) blocks.push({ type: "h2", children: [{ text: `Seção ${i / 10 + 1}` }] });
    blocks.push({ type: "p", children: [{ text: words.slice(0, 20).join(" ") + " " }, { text: words.slice(20, 30).join(" "), bold: true }, { text: " " + words.slice(30).join(" ") }] });
    if (i % Math.floor(paragraphs / images) === 0 && blocks.filter((b) => (b as { type: string }).type === "img").length < images) blocks.push({ type: "img", url: pictureUrl(blocks.length), children: [{ text: "" }] });
  }
  return { title: "Relatório longo", description: JSON.stringify(blocks) };
}

async function timed(run: () => Promise<Blob>) {
  const start = performance.now();
  const blob = await run();
  return { ms: performance.now() - start, bytes: blob.size };
}

/** A tree of `count` folders: a fifth at the root, each with four below it. */
function tree(count: number): FolderNote[] {
  let id = 0;
  const folder = (children: FolderNote[] = []): FolderNote => ({ id: ++id, name: `Pasta ${id}`, emoji: "", parent_id: null, children, notes: [] });
  return Array.from({ length: count / 5 }, () => folder([folder(), folder(), folder(), folder()]));
}

(window as unknown as { VornBench: unknown }).VornBench = {
  docx: (pages: number, images: number) => timed(() => exportNoteDocx(longNote(pages, images, (i) => `${location.origin}/picture/${i}.png`))),
  pdf: (pages: number, images: number) => timed(() => exportNotePdf(longNote(pages, images, (i) => `${location.origin}/picture/${i}.png`))),
  reorder: (count: number, runs: number) => {
    const folders = tree(count);
    const list = { folders, root_notes: [] };
    const ids = walkFolders(folders).map((p) => p.folder.id);
    const style: Record<string, unknown> = Object.fromEntries(folders.map((f, i) => [`folder_${f.id}`, { is_open: true, position: i, sort: Object.fromEntries(f.children.map((c, j) => [`folder_${c.id}`, j])) }]));
    const times: number[] = [];
    for (let r = 0; r < runs; r++) {
      const dragged = ids[(r * 37) % ids.length]!;
      const target = folders[(r * 11) % folders.length]!.id;
      const start = performance.now();
      planFolderDrop(list, style, dragged, { kind: "folder", id: target, pointer: r % 2 ? 0.1 : 0.9 });
      times.push(performance.now() - start);
    }
    return times.sort((a, b) => a - b);
  },
};
