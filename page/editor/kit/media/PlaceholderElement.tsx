import { PlaceholderPlugin } from "@platejs/media/react";
import { nanoid, type TElement } from "platejs";
import { useEditorRef, useReadOnly, useSelected, type PlateEditor } from "platejs/react";
import { AudioLines, FileUp, Film, ImageIcon, Loader2 } from "lucide-react";
import { useEffect, useRef, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { cn, Popover, PopoverAnchor, PopoverContent, toast } from "../../../core/ui";
import { useEditorContext } from "../../editor-context";
import { insertMedia } from "./insert-media";
import { dropLocalPreview, localPreviewFor } from "./local-previews";
import { uploadSizeText, type MediaKind } from "./media-files";
import { uploadEditorFile, uploadFields, type StoredEditorFile } from "./upload-editor-file";

interface ElementProps {
  attributes: Record<string, unknown>;
  element: TElement;
  children?: ReactNode;
}

const TEXTS: Record<MediaKind, { empty: string; upload: string; embed: string; accept?: string; Icon: typeof ImageIcon }> = {
  img: { empty: "Add an image", upload: "Upload file", embed: "Embed image", accept: "image/*", Icon: ImageIcon },
  video: { empty: "Add a video", upload: "Upload video", embed: "Embed video", accept: "video/*", Icon: Film },
  audio: { empty: "Add an audio file", upload: "Upload Audio", embed: "Embed audio", accept: "audio/*", Icon: AudioLines },
  file: { empty: "Add a file", upload: "Choose a file", embed: "Embed file", Icon: FileUp },
};

const kindOf = (element: TElement): MediaKind => (["img", "video", "audio", "file"].includes(String(element.mediaType)) ? (element.mediaType as MediaKind) : "file");

function pathOf(editor: PlateEditor, id: unknown) {
  return editor.api.node<TElement>({ at: [], match: (node) => (node as TElement).id === id })?.[1];
}

/** Turns the placeholder into its finished element; right after the drop, one undo takes both away. */
function finishUpload(editor: PlateEditor, element: TElement, kind: MediaKind, stored: StoredEditorFile, size?: { width: number; height: number }) {
  const path = pathOf(editor, element.id);
  if (!path) return;
  const inserted = editor.history.undos.at(-1)?.operations.some((operation) => operation.type === "insert_node" && (operation.node as TElement).id === element.id);
  const change = () =>
    editor.tf.setNodes(
      {
        type: kind,
        id: nanoid(21),
        url: stored.url,
        name: stored.name,
        isUpload: true,
        placeholderId: element.id,
        mediaType: kind,
        ...(kind === "img" && size ? { initialWidth: size.width, initialHeight: size.height } : {}),
      },
      { at: path },
    );
  if (inserted) editor.tf.withMerging(change);
  else change();
}

/** One placeholder's upload: started once per file, an earlier one of the same placeholder aborted. */
function useEditorUpload(element: TElement, kind: MediaKind) {
  const editor = useEditorRef();
  const context = useEditorContext();
  const { t } = useTranslation();
  const [state, setState] = useState<{ file: File; progress: number } | null>(null);
  const running = useRef<AbortController | null>(null);
  const size = useRef<{ width: number; height: number }>(undefined);
  useEffect(() => () => running.current?.abort(), []);

  const start = (file: File) => {
    running.current?.abort();
    const controller = new AbortController();
    running.current = controller;
    setState({ file, progress: 0 });
    context?.onUploadingChange?.(true);
    uploadEditorFile(file, uploadFields(context), (progress) => setState({ file, progress }), controller.signal)
      .then((stored) => {
        if (controller.signal.aborted || !stored) return;
        try {
          finishUpload(editor, element, kind, stored, size.current);
        } catch {
          toast.error("Não foi possível enviar o arquivo.");
        }
      })
      .catch(() => {
        if (controller.signal.aborted) return;
        dropLocalPreview(element.id);
        toast.error(t("error_sending_file", "Erro ao enviar arquivo"));
        setState(null);
      })
      .finally(() => {
        editor.getApi(PlaceholderPlugin).placeholder.removeUploadingFile(String(element.id));
        if (running.current === controller) running.current = null;
        context?.onUploadingChange?.(false);
      });
  };
  const measure = (next: { width: number; height: number }) => {
    size.current = next;
  };
  return { state, start, measure };
}

export function PlaceholderElement({ attributes, element, children }: ElementProps) {
  const editor = useEditorRef();
  const readOnly = useReadOnly();
  const selected = useSelected();
  const kind = kindOf(element);
  const texts = TEXTS[kind];
  const { state, start, measure } = useEditorUpload(element, kind);
  const started = useRef(false);
  const picker = useRef<HTMLInputElement>(null);
  const [tab, setTab] = useState<"upload" | "embed">("upload");
  const [link, setLink] = useState("");

  useEffect(() => {
    if (started.current) return;
    const file = editor.getApi(PlaceholderPlugin).placeholder.getUploadingFile(String(element.id));
    if (!file) return;
    started.current = true;
    start(file);
  });

  const choose = (files: FileList | null) => {
    const list = Array.from(files ?? []);
    if (list.length === 0) return;
    const [first, ...rest] = list;
    start(first!);
    const path = pathOf(editor, element.id);
    if (rest.length > 0 && path) insertMedia(editor, rest, { at: path, nextBlock: true });
  };
  const embed = () => {
    const path = pathOf(editor, element.id);
    if (path) editor.tf.setNodes({ type: kind, url: link, id: nanoid(21), mediaType: kind }, { at: path });
  };

  const uploading = state !== null;
  const preview = uploading && kind === "img" ? localPreviewFor(String(element.id), state.file) : undefined;
  const row = (
    <div contentEditable={false} className={cn("flex select-none items-center gap-2 rounded-sm bg-muted px-3 py-3 text-sm text-muted-foreground", !readOnly && !uploading && "cursor-pointer hover:bg-muted/70")}>
      <texts.Icon className="size-5" aria-hidden="true" />
      {uploading ? (
        <span data-slot="upload-progress" className="flex min-w-0 items-center gap-2">
          <span className="truncate">{state.file.name}</span>
          {kind !== "img" && <span>{uploadSizeText(state.file.size)}</span>}
          <span>–</span>
          <Loader2 className="size-4 animate-spin" aria-hidden="true" />
          <span>{state.progress}%</span>
        </span>
      ) : (
        <span>{texts.empty}</span>
      )}
    </div>
  );

  return (
    <div {...attributes} data-slot="media-placeholder" data-uploading={uploading || undefined} className="my-1">
      {preview ? (
        <div contentEditable={false} className="relative overflow-hidden rounded-sm">
          <img
            src={preview}
            alt=""
            className="w-full brightness-50"
            onLoad={(event) => measure({ width: event.currentTarget.naturalWidth, height: event.currentTarget.naturalHeight })}
          />
          <span className="absolute inset-0 flex items-center justify-center gap-2 text-white">
            <Loader2 className="size-5 animate-spin" aria-hidden="true" />
            {state!.progress < 100 && <span>{state!.progress}%</span>}
          </span>
        </div>
      ) : (
        <Popover open={selected && !readOnly && !uploading}>
          <PopoverAnchor asChild>{row}</PopoverAnchor>
          <PopoverContent contentEditable={false} className="w-[420px] p-0" align="start" onOpenAutoFocus={(event) => event.preventDefault()}>
            <div className="flex border-b text-sm">
              {(["upload", "embed"] as const).map((name) => (
                <button key={name} type="button" onClick={() => setTab(name)} className={cn("px-3 py-2", tab === name && "border-b-2 border-primary font-medium")}>
                  {name === "upload" ? "Upload" : "Embed link"}
                </button>
              ))}
            </div>
            {tab === "upload" ? (
              <div className="flex flex-col items-center gap-2 p-4">
                <button type="button" onClick={() => picker.current?.click()} className="rounded bg-primary px-4 py-1.5 text-sm text-primary-foreground">
                  {texts.upload}
                </button>
                <span className="text-xs text-muted-foreground">The maximum size per file is 128MB</span>
                <input ref={picker} type="file" multiple accept={texts.accept} hidden onChange={(event) => choose(event.target.files)} />
              </div>
            ) : (
              <div className="flex flex-col gap-2 p-4">
                <input value={link} onChange={(event) => setLink(event.target.value)} placeholder="Paste the link..." className="rounded border bg-transparent px-2 py-1 text-sm outline-none" />
                <button type="button" onClick={embed} className="rounded bg-primary px-4 py-1.5 text-sm text-primary-foreground">
                  {texts.embed}
                </button>
              </div>
            )}
          </PopoverContent>
        </Popover>
      )}
      {children}
    </div>
  );
}
