import { createElement } from "react";
import {
  File,
  FileArchive,
  FileAudio,
  FileBraces,
  FileCode,
  FileImage,
  FileSpreadsheet,
  FileTerminal,
  FileText,
  FileType,
  Presentation,
  type LucideIcon,
} from "lucide-react";
import { cn } from "../ui/cn";
import { fileIconKind, fileTypeTextClass, type FileIconKind } from "./file-types";

const GLYPHS: Record<FileIconKind, LucideIcon> = {
  pdf: FileText,
  "word-old": FileType,
  word: FileType,
  spreadsheet: FileSpreadsheet,
  csv: FileSpreadsheet,
  presentation: Presentation,
  text: FileText,
  archive: FileArchive,
  html: FileCode,
  xml: FileCode,
  css: FileCode,
  js: FileBraces,
  jsx: FileBraces,
  ts: FileBraces,
  tsx: FileBraces,
  php: FileCode,
  sql: FileTerminal,
  svg: FileImage,
  vue: FileCode,
  audio: FileAudio,
  file: File,
};

/** The glyph of a file's type for an extension. */
export const fileTypeIcon = (extension: string | null | undefined): LucideIcon => GLYPHS[fileIconKind(extension)];

/** The type glyph in the type's colour. */
export function FileTypeIcon({ extension, className }: { extension: string | null | undefined; className?: string }) {
  return createElement(fileTypeIcon(extension), {
    "aria-hidden": true,
    "data-icon-kind": fileIconKind(extension),
    className: cn("shrink-0", fileTypeTextClass(extension), className),
  } as Record<string, unknown>);
}
