import { Caption, CaptionPlugin, CaptionTextarea, showCaption, useCaptionString } from "@platejs/caption/react";
import { AudioPlugin, FilePlugin, ImagePlugin, MediaEmbedPlugin, PlaceholderPlugin, VideoPlugin } from "@platejs/media/react";
import { Resizable, ResizableProvider, ResizeHandle } from "@platejs/resizable";
import { KEYS, type Path, type TElement } from "platejs";
import { useEditorRef, useReadOnly, type PlateEditor } from "platejs/react";
import { AlignCenter, AlignLeft, AlignRight, Download, Expand, FileText, MessageSquareText, MoreHorizontal } from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import LiteYouTubeEmbed from "react-lite-youtube-embed";
import "react-lite-youtube-embed/dist/LiteYouTubeEmbed.css";
import { useTranslation } from "react-i18next";
import { safeLinkHref, safeMediaSrc } from "../../../core/links";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger } from "../../../core/ui";
import { downloadUrlWithToast, openExternal } from "../../../desktop-bridge";
import { ChatVideoPlayer } from "../../../media";
import { BlockMenuPlugin, BlockSelectionPlugin } from "@platejs/selection/react";
import { embedOf } from "./embed-address";
import { insertMedia } from "./insert-media";
import { ImagePreview, type PreviewImage } from "./ImagePreview";
import { dropLocalPreview, localPreview } from "./local-previews";
import { PlaceholderElement } from "./PlaceholderElement";
import { useChunkNear } from "../chunk-near";

interface ElementProps {
  attributes: Record<string, unknown>;
  element: TElement;
  children?: ReactNode;
}

const text = (value: unknown) => (typeof value === "string" ? value : "");
const alignOf = (element: TElement) => (element.align === "left" || element.align === "right" ? element.align : "center");

/** The pictures of a document in order, for the full-screen preview. */
function documentImages(editor: PlateEditor): Array<PreviewImage & { id: string }> {
  return Array.from(editor.api.nodes<TElement>({ at: [], match: { type: KEYS.img } })).flatMap(([node]) => {
      const src = localPreview(node.placeholderId) ?? safeMediaSrc(node.url);
      return src ? [{ id: String(node.id), src, name: text(node.name) || String(node.id) }] : [];
    });
}

function MediaToolbar({ element, onExpand }: { element: TElement; onExpand?: () => void }) {
  const editor = useEditorRef();
  const { t } = useTranslation();
  const setAlign = (align: string) => editor.tf.setNodes({ align }, { at: editor.api.findPath(element) });
  const download = () => void downloadUrlWithToast(text(element.url), text(element.name) || String(element.id));
  const button = "grid size-7 place-items-center rounded text-white hover:bg-white/20";
  return (
    <div contentEditable={false} data-slot="media-toolbar" className="absolute right-2 top-2 z-10 hidden gap-0.5 rounded-md bg-black/75 p-0.5 group-hover/media:flex">
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <button type="button" className={button} aria-label={t("media_viewer.align", "Alinhar")}>
            <AlignCenter className="size-4" />
          </button>
        </DropdownMenuTrigger>
        <DropdownMenuContent className="flex min-w-0 gap-1 p-1">
          {(
            [
              ["left", AlignLeft],
              ["center", AlignCenter],
              ["right", AlignRight],
            ] as const
          ).map(([align, Icon]) => (
            <DropdownMenuItem key={align} aria-label={align} onSelect={() => setAlign(align)}>
              <Icon className="size-4" />
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
      <button type="button" className={button} aria-label={t("media_viewer.caption", "Legenda")} onClick={() => showCaption(editor, element)}>
        <MessageSquareText className="size-4" />
      </button>
      {onExpand ? (
        <>
          <button type="button" className={button} aria-label={t("media_viewer.expand", "Ampliar")} onClick={onExpand}>
            <Expand className="size-4" />
          </button>
          <button type="button" className={button} aria-label={t("media_viewer.download", "Baixar")} onClick={download}>
            <Download className="size-4" />
          </button>
        </>
      ) : (
        <button type="button" className={button} aria-label={t("media_viewer.original", "Original")} onClick={download}>
          <Download className="size-4" />
        </button>
      )}
      <button
        type="button"
        className={button}
        aria-label={t("media_viewer.more_actions", "Mais ações")}
        onClick={(event) => {
          editor.getApi(BlockSelectionPlugin).blockSelection.set(String(element.id));
          editor.getApi(BlockMenuPlugin).blockMenu.showContextMenu(String(element.id), { x: event.clientX, y: event.clientY });
        }}
      >
        <MoreHorizontal className="size-4" />
      </button>
    </div>
  );
}

const CAPTION_TEXT = "w-full resize-none bg-transparent text-center text-sm text-muted-foreground outline-none";

function MediaCaption({ element }: { element: TElement }) {
  const readOnly = useReadOnly();
  // the caption box measures its text to fit it, laying the page out once per picture: away from the view the text alone stands in
  const near = useChunkNear();
  return (
    <Caption className="mt-1 w-full text-center" data-align={alignOf(element)}>
      {near ? <CaptionTextarea readOnly={readOnly} placeholder="Write a caption..." className={CAPTION_TEXT} /> : <CaptionText />}
    </Caption>
  );
}

function CaptionText() {
  return <div className={cn(CAPTION_TEXT, "whitespace-pre-wrap")}>{useCaptionString()}</div>;
}

/** The frame every media element shares: its toolbar (when editable), its content and its caption. */
function MediaFrame({ attributes, element, children, onExpand, media, resizable, minWidth, maxWidth }: ElementProps & { media: ReactNode; onExpand?: () => void; resizable?: boolean; minWidth?: number; maxWidth?: number | string }) {
  const readOnly = useReadOnly();
  // the toolbar shows on hover only, so pictures away from the view go without it
  const near = useChunkNear();
  const align = alignOf(element);
  const body = (
    <div className="group/media relative">
      {!readOnly && near && <MediaToolbar element={element} onExpand={onExpand} />}
      {media}
    </div>
  );
  return (
    <div {...attributes} data-slot={`media-${element.type}`} className="my-2">
      <figure contentEditable={false} className={cn("flex flex-col", align === "left" ? "items-start" : align === "right" ? "items-end" : "items-center")}>
        {resizable ? (
          // each element holds its own width while it is dragged, not one shared by every picture
          <ResizableProvider>
            <Resizable options={{ align, readOnly, minWidth, maxWidth }} className="relative">
              {!readOnly && <ResizeHandle options={{ direction: "left" }} className="absolute left-0 top-0 z-10 h-full w-2 cursor-col-resize" />}
              {body}
              {!readOnly && <ResizeHandle options={{ direction: "right" }} className="absolute right-0 top-0 z-10 h-full w-2 cursor-col-resize" />}
            </Resizable>
          </ResizableProvider>
        ) : (
          <div className="w-full">{body}</div>
        )}
        <MediaCaption element={element} />
      </figure>
      {children}
    </div>
  );
}

function ImageElement(props: ElementProps) {
  const { element } = props;
  const editor = useEditorRef();
  const [loaded, setLoaded] = useState(false);
  const [preview, setPreview] = useState<number | null>(null);
  const local = localPreview(element.placeholderId);
  const src = local ?? safeMediaSrc(element.url);
  const width = Number(element.initialWidth);
  const height = Number(element.initialHeight);
  const ratio = width > 0 && height > 0 ? `${width} / ${height}` : "16 / 9";
  // the local picture is freed once its element leaves the document
  useEffect(() => () => dropLocalPreview(element.placeholderId), [element.placeholderId]);
  const images = preview === null ? [] : documentImages(editor);
  const expand = () => setPreview(Math.max(0, documentImages(editor).findIndex((image) => image.id === String(element.id))));
  return (
    <MediaFrame
      {...props}
      resizable
      minWidth={92}
      onExpand={expand}
      media={
        <div className={cn("relative w-full overflow-hidden rounded-sm", !loaded && !local && "animate-pulse bg-muted")} style={{ aspectRatio: ratio }} onDoubleClick={expand}>
          {src && <img src={src} alt={text(element.name)} loading={local ? undefined : "lazy"} onLoad={() => setLoaded(true)} className="h-full w-full object-cover" />}
          {preview !== null && <ImagePreview images={images} start={preview} onClose={() => setPreview(null)} />}
        </div>
      }
    />
  );
}

function VideoElement(props: ElementProps) {
  const { element } = props;
  const url = text(element.url);
  const embed = element.isUpload ? undefined : embedOf(url);
  const src = safeMediaSrc(url);
  const media =
    embed?.kind === "youtube" ? (
      <LiteYouTubeEmbed id={embed.id} title={text(element.name) || "YouTube"} />
    ) : element.isUpload && src ? (
      <div className="aspect-video w-full">
        <ChatVideoPlayer src={src} name={text(element.name)} />
      </div>
    ) : (
      <div className="h-10 w-full" />
    );
  return <MediaFrame {...props} resizable minWidth={300} maxWidth={550} media={media} />;
}

function AudioElement(props: ElementProps) {
  const src = safeMediaSrc(props.element.url);
  return <MediaFrame {...props} media={src ? <audio controls src={src} className="h-16 w-full" /> : <div className="h-16" />} />;
}

function FileElement({ attributes, element, children }: ElementProps) {
  const readOnly = useReadOnly();
  const name = text(element.name) || text(element.url);
  return (
    <div {...attributes} data-slot="media-file" className="my-1">
      <div contentEditable={false} className="group/media relative">
        {!readOnly && <MediaToolbar element={element} />}
        <button type="button" onClick={() => void downloadUrlWithToast(text(element.url), name)} className="flex w-full items-center gap-2 rounded-sm px-2 py-1.5 text-left hover:bg-muted">
          <FileText className="size-5 shrink-0 text-muted-foreground" aria-hidden="true" />
          <span className="truncate">{name}</span>
        </button>
      </div>
      {children}
    </div>
  );
}

function MediaEmbedElement(props: ElementProps) {
  const url = text(props.element.url);
  const embed = embedOf(url);
  let media: ReactNode = <div className="h-10" />;
  if (embed?.kind === "youtube") media = <LiteYouTubeEmbed id={embed.id} title="YouTube" />;
  if (embed?.kind === "frame") {
    media = (
      <div className="relative w-full" style={{ paddingBottom: `${embed.ratio}%` }}>
        <iframe
          title={embed.provider}
          src={embed.src}
          sandbox="allow-scripts allow-same-origin allow-presentation allow-popups"
          referrerPolicy="strict-origin"
          allow="fullscreen; picture-in-picture"
          className="absolute inset-0 h-full w-full"
        />
      </div>
    );
  }
  if (embed?.kind === "post") {
    // the post's own renderer loads code from outside: a card that opens the post instead
    const href = safeLinkHref(embed.url);
    media = (
      <button type="button" onClick={() => href && void openExternal(href)} className="block w-full rounded-md border p-3 text-left text-sm hover:bg-muted">
        <span className="block font-medium">Post</span>
        <span className="block truncate text-muted-foreground">{embed.url}</span>
      </button>
    );
  }
  return <MediaFrame {...props} resizable={embed?.kind !== "youtube"} minWidth={embed?.kind === "post" ? 300 : 100} maxWidth={embed?.kind === "post" ? 550 : "50%"} media={media} />;
}

const MEDIA_KINDS = [KEYS.img, KEYS.video, KEYS.audio, KEYS.file, KEYS.mediaEmbed];

/** Images, videos, audio, files, embeds and the placeholders that become them. */
export const mediaKit = [
  ImagePlugin.configure({ options: { disableUploadInsert: true, disableEmbedInsert: true } }).withComponent(ImageElement),
  VideoPlugin.withComponent(VideoElement),
  AudioPlugin.withComponent(AudioElement),
  FilePlugin.withComponent(FileElement),
  MediaEmbedPlugin.withComponent(MediaEmbedElement),
  // every way files arrive (the framework's paste included) goes through insertMedia and its limits
  PlaceholderPlugin.configure({ options: { disableEmptyPlaceholder: true } })
    .withComponent(PlaceholderElement)
    .extendEditorTransforms(({ editor }) => ({
      insert: {
        media: (files: FileList, options?: { at?: Path; nextBlock?: boolean }) =>
          insertMedia(editor, files, { at: options?.at, nextBlock: options?.at ? (options.nextBlock ?? true) : true }),
      },
    })),
  CaptionPlugin.configure({ options: { query: { allow: MEDIA_KINDS } } }),
];
