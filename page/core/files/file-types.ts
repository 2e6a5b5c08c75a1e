// What a file is by its extension: the glyph and colour its tile shows, and
// whether the page can preview it. Attachment tiles, the document preview and
// the uploads page all read this one table.

/** The glyph family a tile shows for a file. */
export type FileIconKind =
  | "pdf"
  | "word-old"
  | "word"
  | "spreadsheet"
  | "csv"
  | "presentation"
  | "text"
  | "archive"
  | "html"
  | "xml"
  | "css"
  | "js"
  | "jsx"
  | "ts"
  | "tsx"
  | "php"
  | "sql"
  | "svg"
  | "vue"
  | "audio"
  | "file";

/** How the page previews a file: a first-page picture, a sandboxed page, or plain text. */
export type PreviewKind = "pdf" | "html" | "text";

interface FileType {
  icon: FileIconKind;
  textClass: string;
}

const GENERIC: FileType = { icon: "file", textClass: "text-gray-400" };

const FILE_TYPES: Record<string, FileType> = {
  pdf: { icon: "pdf", textClass: "text-rose-400" },
  doc: { icon: "word-old", textClass: "text-sky-400" },
  docx: { icon: "word", textClass: "text-sky-400" },
  xls: { icon: "spreadsheet", textClass: "text-emerald-400" },
  xlsx: { icon: "spreadsheet", textClass: "text-emerald-400" },
  csv: { icon: "csv", textClass: "text-emerald-400" },
  ppt: { icon: "presentation", textClass: "text-orange-400" },
  pptx: { icon: "presentation", textClass: "text-orange-400" },
  txt: { icon: "text", textClass: "text-violet-400" },
  zip: { icon: "archive", textClass: "text-amber-400" },
  rar: { icon: "archive", textClass: "text-amber-400" },
  "7z": { icon: "archive", textClass: "text-amber-400" },
  gz: { icon: "archive", textClass: "text-amber-400" },
  tar: { icon: "archive", textClass: "text-amber-400" },
  html: { icon: "html", textClass: "text-orange-400" },
  xml: { icon: "xml", textClass: "text-teal-400" },
  css: { icon: "css", textClass: "text-cyan-400" },
  js: { icon: "js", textClass: "text-yellow-400" },
  jsx: { icon: "jsx", textClass: "text-yellow-400" },
  ts: { icon: "ts", textClass: "text-blue-400" },
  tsx: { icon: "tsx", textClass: "text-blue-400" },
  php: { icon: "php", textClass: "text-indigo-400" },
  sql: { icon: "sql", textClass: "text-cyan-400" },
  svg: { icon: "svg", textClass: "text-pink-400" },
  vue: { icon: "vue", textClass: "text-green-400" },
  mp3: { icon: "audio", textClass: "text-fuchsia-400" },
  wav: { icon: "audio", textClass: "text-fuchsia-400" },
  ogg: { icon: "audio", textClass: "text-fuchsia-400" },
  m4a: { icon: "audio", textClass: "text-fuchsia-400" },
};

const TEXT_EXTENSIONS = new Set([
  "txt", "md", "markdown", "csv", "tsv", "json", "xml", "yml", "yaml", "log", "ini", "conf", "env",
  "css", "scss", "less", "js", "jsx", "ts", "tsx", "vue", "php", "sql", "sh", "bash", "py", "rb",
  "go", "rs", "c", "cpp", "h", "hpp", "java", "kt", "swift", "toml",
]);

const normalised = (extension: string | null | undefined) => (extension ?? "").trim().toLowerCase();

function fileTypeOf(extension: string | null | undefined): FileType {
  return Object.hasOwn(FILE_TYPES, normalised(extension)) ? FILE_TYPES[normalised(extension)]! : GENERIC;
}

export const fileIconKind = (extension: string | null | undefined): FileIconKind => fileTypeOf(extension).icon;

export const fileTypeTextClass = (extension: string | null | undefined): string => fileTypeOf(extension).textClass;

export function previewKind(extension: string | null | undefined): PreviewKind | null {
  const ext = normalised(extension);
  if (ext === "pdf") return "pdf";
  if (ext === "html" || ext === "htm") return "html";
  return TEXT_EXTENSIONS.has(ext) ? "text" : null;
}

/** The lower-cased text after the last dot of a file name; none when the name has no dot past its first character. */
export function extensionOfName(name: string | null | undefined): string {
  const text = name ?? "";
  const dot = text.lastIndexOf(".");
  return dot > 0 ? text.slice(dot + 1).toLowerCase() : "";
}
