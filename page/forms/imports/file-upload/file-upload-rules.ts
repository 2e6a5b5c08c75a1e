// Which files of a batch the drop area takes, and the message of each it
// turns away: the room left first, then the caller's validator, the kind and
// the size.
import { acceptsFile } from "../../../grid";

export interface FileUploadLimits {
  accept?: string;
  maxFiles?: number;
  maxSize?: number;
  validate?: (file: File) => string | null | undefined;
}

export interface BatchCheck {
  accepted: File[];
  rejected: { file: File; message: string }[];
}

export function checkBatch(files: readonly File[], held: number, limits: FileUploadLimits): BatchCheck {
  const room = limits.maxFiles === undefined ? Infinity : Math.max(0, limits.maxFiles - held);
  const accepted: File[] = [];
  const rejected: BatchCheck["rejected"] = [];
  files.forEach((file, index) => {
    const own = limits.validate?.(file);
    if (index >= room) rejected.push({ file, message: own || `Maximum ${limits.maxFiles} files allowed` });
    else if (own) rejected.push({ file, message: own });
    else if (limits.accept && !acceptsFile(file, limits.accept)) rejected.push({ file, message: "File type not accepted" });
    else if (limits.maxSize !== undefined && file.size > limits.maxSize) rejected.push({ file, message: "File too large" });
    else accepted.push(file);
  });
  return { accepted, rejected };
}
