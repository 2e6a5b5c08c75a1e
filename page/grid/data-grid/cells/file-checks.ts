// Which dropped or chosen files a file cell takes, and why it turns the others away.
export const DEFAULT_MAX_FILE_SIZE = 10 * 1024 * 1024;
export const DEFAULT_MAX_FILES = 10;

/** Sizes in units of 1024 with one decimal. */
export function formatFileSize(bytes: number): string {
  const units = ["B", "KB", "MB", "GB"];
  let size = bytes;
  let unit = 0;
  while (size >= 1024 && unit < units.length - 1) {
    size /= 1024;
    unit++;
  }
  return `${unit === 0 ? size : size.toFixed(1)} ${units[unit]}`;
}

/** Whether a file matches an accept list of extensions, MIME types or "family/*". */
export function accepts(file: { name: string; type: string }, accept: string | undefined): boolean {
  if (!accept || accept.trim() === "") return true;
  const name = file.name.toLowerCase();
  const type = file.type.toLowerCase();
  return accept
    .split(",")
    .map((a) => a.trim().toLowerCase())
    .filter((a) => a !== "")
    .some((a) => (a.startsWith(".") ? name.endsWith(a) : a.endsWith("/*") ? type.startsWith(a.slice(0, -1)) : type === a));
}

export interface FileCheck {
  taken: File[];
  rejected: { file: File; reason: string }[];
}

export function checkFiles(files: readonly File[], existing: number, limits: { maxFileSize?: number; maxFiles?: number; accept?: string }): FileCheck {
  const maxSize = limits.maxFileSize ?? DEFAULT_MAX_FILE_SIZE;
  const maxFiles = limits.maxFiles ?? DEFAULT_MAX_FILES;
  const taken: File[] = [];
  const rejected: FileCheck["rejected"] = [];
  for (const file of files) {
    if (file.size > maxSize) rejected.push({ file, reason: `File size exceeds ${formatFileSize(maxSize)}` });
    else if (!accepts(file, limits.accept)) rejected.push({ file, reason: "File type not accepted" });
    else if (existing + taken.length >= maxFiles) rejected.push({ file, reason: `Maximum ${maxFiles} files allowed` });
    else taken.push(file);
  }
  return { taken, rejected };
}

/** The toast for rejected files: the first one's name (cut to 20 characters) and the others' count. */
export function rejectionMessage(rejected: FileCheck["rejected"]): string | null {
  const first = rejected[0];
  if (!first) return null;
  const name = first.file.name.length > 20 ? `${first.file.name.slice(0, 20)}...` : first.file.name;
  const others = rejected.length - 1;
  return others > 0 ? `${first.reason}: "${name}" and ${others} more rejected` : `${first.reason}: "${name}" has been rejected`;
}
