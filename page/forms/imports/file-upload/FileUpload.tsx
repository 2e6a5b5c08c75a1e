// A file drop area with its list of files: files come from the picker (the
// shell's dialog or the hidden input), a drop or a paste, and all go through
// the same checks before joining the list.
import { FileSpreadsheet, FileText, X } from "lucide-react";
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ComponentProps, type DragEvent, type KeyboardEvent, type ReactNode } from "react";
import { useNativeFilePicker } from "../../../desktop-bridge";
import { formatFileSize } from "../../../grid";
import { cn } from "../../../core/ui";
import { checkBatch, type FileUploadLimits } from "./file-upload-rules";

const INVALID_MS = 2000;

interface FileUploadContextValue {
  files: File[];
  addFiles(files: File[]): void;
  removeFile(file: File): void;
  trigger(): void;
  dragOver: boolean;
  setDragOver(over: boolean): void;
  invalid: boolean;
  disabled: boolean;
}

const FileUploadContext = createContext<FileUploadContextValue | null>(null);

function useFileUpload(part: string): FileUploadContextValue {
  const value = useContext(FileUploadContext);
  if (!value) throw new Error(`\`${part}\` must be used within \`FileUpload\``);
  return value;
}

export interface FileUploadProps extends FileUploadLimits, Omit<ComponentProps<"div">, "onChange" | "defaultValue"> {
  /** The list, when the caller holds it. */
  value?: File[];
  defaultValue?: File[];
  onValueChange?: (files: File[]) => void;
  onAccept?: (files: File[]) => void;
  onFileAccept?: (file: File) => void;
  onFileReject?: (file: File, message: string) => void;
  disabled?: boolean;
  invalid?: boolean;
  multiple?: boolean;
  required?: boolean;
  children: ReactNode;
}

export function FileUpload({
  value,
  defaultValue,
  onValueChange,
  onAccept,
  onFileAccept,
  onFileReject,
  validate,
  accept,
  maxFiles,
  maxSize,
  disabled = false,
  invalid = false,
  multiple = false,
  required = false,
  className,
  children,
  ...props
}: FileUploadProps) {
  const [own, setOwn] = useState<File[]>(defaultValue ?? []);
  const files = value ?? own;
  const [dragOver, setDragOver] = useState(false);
  const [flagged, setFlagged] = useState(false);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  useEffect(() => () => clearTimeout(timer.current), []);
  // the list as last changed here, so two batches in one turn both count
  const latest = useRef(files);
  useEffect(() => {
    latest.current = files;
  }, [files]);

  const setFiles = useCallback(
    (next: File[]) => {
      if (value === undefined) setOwn(next);
      onValueChange?.(next);
    },
    [value, onValueChange],
  );

  const addFiles = useCallback(
    (batch: File[]) => {
      if (disabled || batch.length === 0) return;
      const { accepted, rejected } = checkBatch(batch, latest.current.length, { accept, maxFiles, maxSize, validate });
      for (const { file, message } of rejected) onFileReject?.(file, message);
      if (rejected.length > 0) {
        setFlagged(true);
        clearTimeout(timer.current);
        timer.current = setTimeout(() => setFlagged(false), INVALID_MS);
      }
      if (accepted.length === 0) return;
      const next = [...latest.current, ...accepted];
      latest.current = next;
      setFiles(next);
      onAccept?.(accepted);
      accepted.forEach((file) => onFileAccept?.(file));
    },
    [disabled, accept, maxFiles, maxSize, validate, onFileReject, setFiles, onAccept, onFileAccept],
  );

  const removeFile = useCallback(
    (file: File) => {
      const next = latest.current.filter((held) => held !== file);
      latest.current = next;
      setFiles(next);
    },
    [setFiles],
  );

  const { inputRef, trigger, onInputChange } = useNativeFilePicker(accept ?? "", addFiles, { multiple });
  const context = useMemo<FileUploadContextValue>(
    () => ({ files, addFiles, removeFile, trigger: () => !disabled && trigger(), dragOver, setDragOver, invalid: invalid || flagged, disabled }),
    [files, addFiles, removeFile, trigger, dragOver, invalid, flagged, disabled],
  );

  return (
    <FileUploadContext.Provider value={context}>
      <div data-slot="file-upload" data-disabled={disabled || undefined} className={cn("flex flex-col gap-3", className)} {...props}>
        {children}
        <input
          ref={inputRef}
          type="file"
          tabIndex={-1}
          aria-hidden="true"
          className="sr-only"
          accept={accept}
          multiple={multiple}
          required={required && files.length === 0}
          disabled={disabled}
          onChange={onInputChange}
        />
      </div>
    </FileUploadContext.Provider>
  );
}

export function FileUploadDropzone({ className, children, ...props }: ComponentProps<"div">) {
  const upload = useFileUpload("FileUploadDropzone");
  const take = (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    upload.setDragOver(false);
    upload.addFiles(Array.from(event.dataTransfer.files));
  };
  return (
    <div
      data-slot="file-upload-dropzone"
      role="button"
      tabIndex={upload.disabled ? -1 : 0}
      aria-disabled={upload.disabled || undefined}
      data-dragging={upload.dragOver || undefined}
      data-invalid={upload.invalid || undefined}
      className={cn(
        "flex cursor-pointer flex-col items-center justify-center gap-2 rounded-2xl border-2 border-dashed border-border p-8 text-center transition-colors outline-none hover:bg-muted/40 focus-visible:ring-[3px] focus-visible:ring-ring/50",
        "data-[dragging]:border-primary data-[dragging]:bg-primary/5 data-[invalid]:border-destructive",
        className,
      )}
      onClick={(event) => {
        if (!(event.target as HTMLElement).closest("[data-slot=file-upload-trigger]")) upload.trigger();
      }}
      onKeyDown={(event: KeyboardEvent<HTMLDivElement>) => {
        if (event.key !== "Enter" && event.key !== " ") return;
        event.preventDefault();
        upload.trigger();
      }}
      onDragOver={(event) => {
        event.preventDefault();
        if (!upload.disabled) upload.setDragOver(true);
      }}
      onDragLeave={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget as Node | null)) upload.setDragOver(false);
      }}
      onDrop={take}
      onPaste={(event) => upload.addFiles(Array.from(event.clipboardData.files))}
      {...props}
    >
      {children}
    </div>
  );
}

export function FileUploadTrigger({ className, onClick, ...props }: ComponentProps<"button">) {
  const upload = useFileUpload("FileUploadTrigger");
  return (
    <button
      type="button"
      data-slot="file-upload-trigger"
      disabled={upload.disabled}
      className={className}
      onClick={(event) => {
        onClick?.(event);
        upload.trigger();
      }}
      {...props}
    />
  );
}

export function FileUploadList({ className, ...props }: ComponentProps<"ul">) {
  const upload = useFileUpload("FileUploadList");
  if (upload.files.length === 0) return null;
  return <ul data-slot="file-upload-list" className={cn("flex flex-col gap-2", className)} {...props} />;
}

const ItemContext = createContext<File | null>(null);
function useItem(part: string): { file: File; upload: FileUploadContextValue } {
  const upload = useFileUpload(part);
  const file = useContext(ItemContext);
  if (!file) throw new Error(`\`${part}\` must be used within \`FileUploadItem\``);
  return { file, upload };
}

export function FileUploadItem({ file, className, children, ...props }: ComponentProps<"li"> & { file: File }) {
  useFileUpload("FileUploadItem");
  return (
    <ItemContext.Provider value={file}>
      <li data-slot="file-upload-item" className={cn("flex items-center gap-3 rounded-xl border border-border px-3 py-2", className)} {...props}>
        {children}
        <span className="sr-only">Ready to upload</span>
      </li>
    </ItemContext.Provider>
  );
}

/** An image as its thumbnail (its object address released with it), any other file as an icon of its kind. */
export function FileUploadItemPreview({ className }: { className?: string }) {
  const { file } = useItem("FileUploadItemPreview");
  const image = file.type.startsWith("image/");
  const url = useMemo(() => (image && typeof URL.createObjectURL === "function" ? URL.createObjectURL(file) : null), [file, image]);
  useEffect(() => () => void (url && URL.revokeObjectURL(url)), [url]);
  const sheet = /\.(csv|xlsx?|ods)$/i.test(file.name) || file.type === "text/csv";
  const Icon = sheet ? FileSpreadsheet : FileText;
  return (
    <span data-slot="file-upload-preview" className={cn("flex size-9 shrink-0 items-center justify-center overflow-hidden rounded-lg bg-muted", className)}>
      {image && url ? <img src={url} alt="" className="size-full object-cover" /> : <Icon className="size-4 text-muted-foreground" aria-hidden="true" />}
    </span>
  );
}

export function FileUploadItemMetadata({ className }: { className?: string }) {
  const { file } = useItem("FileUploadItemMetadata");
  return (
    <span data-slot="file-upload-metadata" className={cn("flex min-w-0 flex-1 flex-col", className)}>
      <span className="truncate text-sm font-medium">{file.name}</span>
      <span className="text-xs text-muted-foreground">{file.size === 0 ? "0 B" : formatFileSize(file.size)}</span>
    </span>
  );
}

export function FileUploadItemDelete({ className, ...props }: ComponentProps<"button">) {
  const { file, upload } = useItem("FileUploadItemDelete");
  return (
    <button
      type="button"
      data-slot="file-upload-item-delete"
      className={cn("flex size-7 items-center justify-center rounded-full text-muted-foreground hover:bg-muted hover:text-foreground", className)}
      onClick={() => upload.removeFile(file)}
      {...props}
    >
      <X className="size-3.5" aria-hidden="true" />
    </button>
  );
}
