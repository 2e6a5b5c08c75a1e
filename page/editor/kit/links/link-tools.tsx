import { KEYS, type SlateEditor, type TElement } from "platejs";
import { createPlatePlugin, useEditorRef, usePluginOption, type PlateEditor } from "platejs/react";
import { Copy, Link2, Pencil } from "lucide-react";
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { getPublicOrigin } from "../../../core/links";
import { HoverCard, HoverCardContent, HoverCardTrigger, toast } from "../../../core/ui";
import { ensureHttps, extractUrl, extractUrlFromHtml } from "./extract-url";
import { isLinkLike, linkTarget } from "./link-address";
import { LinkElement } from "./link-element";

/** Writes a link at the selection: replaces the address of the link around it, links the selected text, or inserts the address as text. */
export function writeLink(editor: SlateEditor, url: string) {
  const around = editor.api.above<TElement>({ match: { type: KEYS.link } });
  if (around) {
    editor.tf.setNodes({ url }, { at: around[1] });
    return;
  }
  if (editor.api.isExpanded()) {
    editor.tf.wrapNodes({ type: KEYS.link, url, children: [] }, { split: true });
    return;
  }
  editor.tf.insertNodes({ type: KEYS.link, url, children: [{ text: url }] });
}

/** Applies the link editor's text: refused with "Invalid URL" unless it is a web address or an in-app path. */
export function applyLinkText(editor: SlateEditor, typed: string): boolean {
  const url = linkTarget(typed);
  if (!url) {
    toast.error("Invalid URL");
    return false;
  }
  writeLink(editor, url);
  return true;
}

/** Copies an address; in-app paths go out with the page's public origin in front. */
export async function copyLinkAddress(url: string, t: (key: string, fallback: string) => string) {
  const text = url.startsWith("/") ? `${getPublicOrigin()}${url}` : url;
  try {
    await navigator.clipboard.writeText(text);
    toast.success(t("copied_to_clipboard", "Copiado para área de transferência"));
  } catch {
    toast.error(t("error_copying", "Erro ao copiar: "));
  }
}

/**
 * Pasting a web address makes a link of it (brackets and closing punctuation
 * dropped); Ctrl+K opens the link editor.
 */
export const LinkToolsPlugin = createPlatePlugin({
  key: "link_tools",
  options: { editing: null as null | { url: string } },
  shortcuts: {
    openLinkEditor: {
      keys: "mod+k",
      handler: ({ editor }) => {
        const around = editor.api.above<TElement>({ match: { type: KEYS.link } });
        editor.setOption(LinkToolsPlugin, "editing", { url: typeof around?.[0].url === "string" ? around[0].url : "" });
      },
    },
  },
}).overrideEditor(({ editor, tf: { insertData } }) => ({
  transforms: {
    insertData(data) {
      const plain = data.getData("text/plain");
      const html = data.getData("text/html");
      // the HTML's link counts only when the copied thing is that link alone, so a copied passage keeps its text
      const address = extractUrl(plain) ?? (html ? extractUrlFromHtml(html, plain) : undefined);
      if (address && data.files.length === 0) {
        const url = ensureHttps(address);
        editor.tf.insertNodes({ type: KEYS.link, url, children: [{ text: url }] });
        editor.tf.move({ unit: "offset" });
        return;
      }
      insertData(data);
    },
  },
}));

function LinkHoverCard({ url, children }: { url: string; children: ReactNode }) {
  const editor = useEditorRef();
  const { t } = useTranslation();
  return (
    <HoverCard openDelay={0} closeDelay={0}>
      <HoverCardTrigger asChild>{children}</HoverCardTrigger>
      <HoverCardContent contentEditable={false} className="flex w-auto max-w-sm items-center gap-2 p-2 text-sm">
        <Link2 className="size-4 shrink-0 text-muted-foreground" aria-hidden="true" />
        <span className="truncate">{url}</span>
        <button type="button" aria-label="Copy" onClick={() => void copyLinkAddress(url, t)} className="grid size-6 shrink-0 place-items-center rounded hover:bg-muted">
          <Copy className="size-3.5" />
        </button>
        <button type="button" onClick={() => editor.setOption(LinkToolsPlugin, "editing", { url })} className="flex shrink-0 items-center gap-1 rounded px-1 hover:bg-muted">
          <Pencil className="size-3.5" />
          Edit
        </button>
      </HoverCardContent>
    </HoverCard>
  );
}

/** The editable link: the same drawing, with the hover card. */
export function EditableLinkElement(props: { attributes: Record<string, unknown>; element: TElement; children?: ReactNode }) {
  const url = typeof props.element.url === "string" ? props.element.url : "";
  if (url.startsWith("user:")) return <LinkElement {...props} />;
  return (
    <LinkHoverCard url={url}>
      <span>
        <LinkElement {...props} />
      </span>
    </LinkHoverCard>
  );
}

function selectionRect(editor: PlateEditor): DOMRect | null {
  try {
    const range = editor.selection && editor.api.toDOMRange(editor.selection);
    return range ? range.getBoundingClientRect() : null;
  } catch {
    return null;
  }
}

/** The floating link editor: one field for the address, applied with Enter. */
export function LinkEditor() {
  const editor = useEditorRef();
  const editing = usePluginOption(LinkToolsPlugin, "editing");
  const [typed, setTyped] = useState("");
  const [opened, setOpened] = useState<{ for: object; rect: DOMRect | null; selection: typeof editor.selection } | null>(null);
  if (editing && opened?.for !== editing) {
    setOpened({ for: editing, rect: selectionRect(editor), selection: editor.selection });
    setTyped(editing.url);
  }
  const rect = opened?.rect;
  const saved = { current: opened?.selection ?? null };
  if (!editing || !rect) return null;
  const close = () => {
    editor.setOption(LinkToolsPlugin, "editing", null);
    if (saved.current) editor.tf.select(saved.current);
    editor.tf.focus();
  };
  return (
    <div data-slot="link-editor" contentEditable={false} className="fixed z-50 w-80 rounded-md border bg-popover p-2 text-sm shadow-md" style={{ top: rect.bottom + 6, left: rect.left }}>
      <input
        autoFocus
        value={typed}
        onChange={(event) => setTyped(event.target.value)}
        placeholder="Paste link or search pages"
        className="w-full rounded border bg-transparent px-2 py-1 outline-none"
        onKeyDown={(event) => {
          if (event.key === "Escape") close();
          if (event.key !== "Enter") return;
          event.preventDefault();
          if (saved.current) editor.tf.select(saved.current);
          if (applyLinkText(editor, typed)) close();
        }}
      />
      {typed && <p className="mt-1 px-1 text-xs text-muted-foreground">{isLinkLike(typed) || linkTarget(typed) ? "Link to web page" : "Type a complete URL to link"}</p>}
      {editing.url && (
        <button
          type="button"
          className="mt-1 w-full rounded px-1 py-1 text-left text-xs hover:bg-muted"
          onClick={() => {
            if (saved.current) editor.tf.select(saved.current);
            editor.tf.unwrapNodes({ match: { type: KEYS.link }, split: true });
            close();
          }}
        >
          Remove link
        </button>
      )}
    </div>
  );
}
