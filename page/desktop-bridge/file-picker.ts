import { useCallback, useRef, type ChangeEvent, type RefObject } from "react";
import { hasShellBridge } from "./desktop-bridge";
import { openDialog, readFileBytes } from "./shell-files";

const ACCEPT_FAMILIES: Record<string, string[]> = {
  "image/*": ["png", "jpg", "jpeg", "gif", "webp", "svg", "bmp"],
  "video/*": ["mp4", "mov", "webm", "avi", "mkv"],
  "audio/*": ["mp3", "wav", "ogg", "m4a"],
  "image/jpeg": ["jpeg"],
  "image/jpg": ["jpg"],
  "image/png": ["png"],
  "image/webp": ["webp"],
  "image/svg": ["svg"],
  "image/svg+xml": ["svg"],
  "application/pdf": ["pdf"],
};

const EXTENSION_TYPES: Record<string, string> = {
  png: "image/png",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  gif: "image/gif",
  webp: "image/webp",
  svg: "image/svg+xml",
  bmp: "image/bmp",
  mp4: "video/mp4",
  mov: "video/quicktime",
  webm: "video/webm",
  pdf: "application/pdf",
  csv: "text/csv",
  txt: "text/plain",
  doc: "application/msword",
  docx: "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
  xls: "application/vnd.ms-excel",
  xlsx: "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
  ppt: "application/vnd.ms-powerpoint",
  pptx: "application/vnd.openxmlformats-officedocument.presentationml.presentation",
  zip: "application/zip",
};

/** The file extensions an accept text allows, first appearance first. */
export function acceptToExtensions(accept: string): string[] {
  const found: string[] = [];
  for (const raw of accept.split(",")) {
    const item = raw.trim().toLowerCase();
    if (!item) continue;
    let extensions: string[] = [];
    const family = ACCEPT_FAMILIES[item];
    if (family) extensions = family;
    else if (item.startsWith(".")) extensions = [item.slice(1)];
    else if (item.includes("/")) {
      const sub = item.slice(item.indexOf("/") + 1);
      if (sub && sub !== "*") extensions = [sub];
    }
    for (const ext of extensions) if (ext && !found.includes(ext)) found.push(ext);
  }
  return found;
}

/** The last segment of a path, by either separator. */
export function fileNameOfPath(path: string): string {
  return path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);
}

/** The type of a picked file from its extension. */
export function typeOfFileName(name: string): string {
  const dot = name.lastIndexOf(".");
  const ext = dot < 0 ? "" : name.slice(dot + 1).toLowerCase();
  return EXTENSION_TYPES[ext] ?? "application/octet-stream";
}

/** Opens the system file dialog and reads the chosen files through the file service. */
export async function pickFilesNatively(accept: string, multiple: boolean): Promise<File[]> {
  const extensions = acceptToExtensions(accept);
  const paths = await openDialog({
    multiple,
    ...(extensions.length > 0 ? { filters: [{ name: "Arquivos", extensions }] } : {}),
  });
  const files: File[] = [];
  for (const path of paths) {
    const name = fileNameOfPath(path);
    files.push(new File([await readFileBytes(path)], name, { type: typeOfFileName(name) }));
  }
  return files;
}

export interface NativeFilePickerOptions {
  inputRef?: RefObject<HTMLInputElement | null>;
  multiple?: boolean;
}

export interface NativeFilePicker {
  inputRef: RefObject<HTMLInputElement | null>;
  trigger: () => void;
  onInputChange: (event: ChangeEvent<HTMLInputElement>) => void;
}

/**
 * One file picker for both settings: the system dialog in the shell, the
 * hidden file input (rendered by the caller with `inputRef`) in a browser.
 */
export function useNativeFilePicker(
  accept: string,
  onFiles: (files: File[]) => void,
  options: NativeFilePickerOptions = {},
): NativeFilePicker {
  const ownRef = useRef<HTMLInputElement | null>(null);
  const inputRef = options.inputRef ?? ownRef;
  const multiple = options.multiple ?? false;

  const trigger = useCallback(() => {
    if (!hasShellBridge()) {
      inputRef.current?.click();
      return;
    }
    pickFilesNatively(accept, multiple)
      .then((files) => {
        if (files.length > 0) onFiles(files);
      })
      .catch((error: unknown) => console.warn("[useNativeFilePicker] pick failed", error));
  }, [accept, multiple, onFiles, inputRef]);

  const onInputChange = useCallback(
    (event: ChangeEvent<HTMLInputElement>) => {
      const files = Array.from(event.target.files ?? []);
      event.target.value = "";
      if (files.length > 0) onFiles(files);
    },
    [onFiles],
  );

  return { inputRef, trigger, onInputChange };
}
