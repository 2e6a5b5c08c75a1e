import { showCaption } from "@platejs/caption/react";
import { BLOCK_CONTEXT_MENU_ID, BlockMenuPlugin, BlockSelectionPlugin, duplicateBlockSelectionNodes, removeBlockSelectionNodes } from "@platejs/selection/react";
import { KEYS, NodeApi, TextApi, type TElement } from "platejs";
import { useEditorRef, usePluginOption, type PlateEditor } from "platejs/react";
import { useState, type MouseEvent, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import {
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuSeparator,
  DropdownMenuShortcut,
  DropdownMenuSub,
  DropdownMenuSubContent,
  DropdownMenuSubTrigger,
  DropdownMenuTrigger,
} from "../../../core/ui";
import { startDiscussion } from "../../discussions/discussion-plugin";
import { insertMedia } from "../media/insert-media";
import { backgroundColors, textColors } from "./palette";
import { blockKind, turnInto, turnIntoItems } from "./turn-into";

const MEDIA = new Set<string>([KEYS.img, KEYS.video, KEYS.audio, KEYS.file, KEYS.mediaEmbed]);

interface MenuEntry {
  label: string;
  labelKey: string;
  value: string;
  keywords: readonly string[];
}

const ENTRIES: Record<string, MenuEntry> = {
  copy: { label: "Copy", labelKey: "editor_m_copy", value: "copy", keywords: ["clipboard"] },
  comment: { label: "Comment", labelKey: "editor_m_comment", value: "comment", keywords: ["note", "feedback", "annotation"] },
  caption: { label: "Caption", labelKey: "editor_m_caption", value: "caption", keywords: ["alt"] },
  delete: { label: "Delete", labelKey: "editor_m_delete", value: "delete", keywords: ["remove"] },
  insertImage: { label: "Insert image", labelKey: "editor_m_insert_image", value: "insert_image", keywords: ["image", "photo", "picture", "upload", "imagem", "foto"] },
  insertVideo: { label: "Insert video", labelKey: "editor_m_insert_video", value: "insert_video", keywords: ["video", "movie", "mp4", "vídeo", "filme", "upload"] },
  duplicate: { label: "Duplicate", labelKey: "editor_m_duplicate", value: "duplicate", keywords: ["copy"] },
};

const matches = (entry: { label: string; value: string; keywords?: readonly string[] }, typed: string) => {
  const needle = typed.toLowerCase();
  return [entry.label, entry.value, ...(entry.keywords ?? [])].some((text) => text.toLowerCase().includes(needle));
};

function selectedBlocks(editor: PlateEditor) {
  return editor.getApi(BlockSelectionPlugin).blockSelection.getNodes({ sort: true }) as Array<[TElement, number[]]>;
}

/** Opens the block menu for a right-click anywhere on the text but the editor's own empty background. */
export function openBlockMenuAt(editor: PlateEditor, event: MouseEvent) {
  if (event.target === event.currentTarget || selectedBlocks(editor).length === 0) return;
  event.preventDefault();
  editor.getApi(BlockMenuPlugin).blockMenu.show(BLOCK_CONTEXT_MENU_ID, { x: event.clientX, y: event.clientY });
}

/** The block context menu: actions on the selected blocks, shown at the pointer. */
export function BlockContextMenu() {
  const editor = useEditorRef();
  const { t } = useTranslation();
  const openId = usePluginOption(BlockMenuPlugin, "openId");
  const position = usePluginOption(BlockMenuPlugin, "position");
  const [search, setSearch] = useState("");
  const [pickKind, setPickKind] = useState<"image/*" | "video/*">("image/*");
  const open = openId !== null;
  const blocks = open ? selectedBlocks(editor) : [];
  const single = blocks.length === 1 ? blocks[0]![0] : undefined;
  const media = !!single && MEDIA.has(single.type);
  const label = (entry: MenuEntry) => t(entry.labelKey, entry.label);
  const close = () => {
    editor.getApi(BlockMenuPlugin).blockMenu.hide();
    setSearch("");
  };
  const refocus = () => {
    editor.tf.focus();
  };

  const copy = () => void navigator.clipboard.writeText(blocks.map(([node]) => NodeApi.string(node)).join("\n"));
  const remove = () => removeBlockSelectionNodes(editor);
  const duplicate = () => duplicateBlockSelectionNodes(editor);
  const pick = (accept: "image/*" | "video/*") => {
    setPickKind(accept);
    const last = blocks.at(-1);
    if (last) editor.tf.select(editor.api.end(last[1]));
    requestAnimationFrame(() => document.querySelector<HTMLInputElement>('[data-slot="block-menu-picker"]')?.click());
  };
  const setColor = (key: "color" | "backgroundColor", value: string) => {
    for (const [, path] of blocks) editor.tf.setNodes({ [key]: value }, { at: { anchor: editor.api.start(path)!, focus: editor.api.end(path)! }, match: TextApi.isText, split: true });
    refocus();
  };
  const setAlign = (align: string) => {
    for (const [, path] of blocks) editor.tf.setNodes({ align }, { at: path });
    refocus();
  };

  const item = (entry: MenuEntry, run: () => void, options: { shortcut?: string; disabled?: boolean; focus?: boolean } = {}) =>
    matches(entry, search) && (
      <DropdownMenuItem
        key={entry.value}
        disabled={options.disabled}
        onSelect={() => {
          run();
          if (options.focus) refocus();
        }}
      >
        {label(entry)}
        {options.shortcut && <DropdownMenuShortcut>{options.shortcut}</DropdownMenuShortcut>}
      </DropdownMenuItem>
    );

  const current = single ? blockKind(single) : undefined;
  const sub = (title: string, rows: ReactNode) => (
    <DropdownMenuSub>
      <DropdownMenuSubTrigger>{title}</DropdownMenuSubTrigger>
      <DropdownMenuSubContent className="max-h-96 overflow-y-auto">{rows}</DropdownMenuSubContent>
    </DropdownMenuSub>
  );
  const turnRows = turnIntoItems
    .filter((entry) => !search || matches(entry, search) || "turn into".includes(search.toLowerCase()))
    .map((entry) => (
      <DropdownMenuItem
        key={entry.value}
        onSelect={() => {
          for (const [, path] of [...blocks].reverse()) turnInto(editor, entry.value, path);
          refocus();
        }}
      >
        {t(entry.labelKey, entry.label)}
        {current === entry.value && <DropdownMenuShortcut>✓</DropdownMenuShortcut>}
      </DropdownMenuItem>
    ));
  const colorRows = (
    <>
      <DropdownMenuLabel>{t("editor_slash_g_text_color", "Text color")}</DropdownMenuLabel>
      {textColors.map((color) => (
        <DropdownMenuItem key={`c-${color.label}`} onSelect={() => setColor("color", color.value)}>
          <span className="grid size-5 place-items-center rounded border text-xs" style={{ color: color.value }}>
            A
          </span>
          {color.label}
        </DropdownMenuItem>
      ))}
      <DropdownMenuLabel>{t("editor_slash_g_bg_color", "Background color")}</DropdownMenuLabel>
      {backgroundColors.map((color) => (
        <DropdownMenuItem key={`b-${color.label}`} onSelect={() => setColor("backgroundColor", color.value)}>
          <span className="grid size-5 place-items-center rounded border text-xs" style={{ backgroundColor: color.value }}>
            A
          </span>
          {color.label}
        </DropdownMenuItem>
      ))}
    </>
  );
  const alignRows = (["left", "center", "right"] as const).map((align) => (
    <DropdownMenuItem key={align} onSelect={() => setAlign(align)}>
      {t(`editor_m_${align}`, { left: "Esquerda", center: "Centro", right: "Direita" }[align])}
      {(single?.align ?? "center") === align && <DropdownMenuShortcut>✓</DropdownMenuShortcut>}
    </DropdownMenuItem>
  ));

  return (
    <>
      <input
        data-slot="block-menu-picker"
        type="file"
        multiple
        hidden
        accept={pickKind}
        onChange={(event) => {
          if (event.target.files?.length) insertMedia(editor, event.target.files);
          event.target.value = "";
        }}
      />
      <DropdownMenu open={open && !!position} onOpenChange={(next) => !next && close()} modal={false}>
        <DropdownMenuTrigger asChild>
          <span aria-hidden="true" className="pointer-events-none fixed size-0" style={{ left: position?.x ?? 0, top: position?.y ?? 0 }} />
        </DropdownMenuTrigger>
        <DropdownMenuContent data-slot="block-menu" align="start" className="w-64" onCloseAutoFocus={(event) => event.preventDefault()}>
          <input
            autoFocus
            value={search}
            onChange={(event) => setSearch(event.target.value)}
            placeholder={t("editor_search_actions", "Buscar ações...")}
            className="mb-1 w-full rounded border bg-transparent px-2 py-1 text-sm outline-none"
            onKeyDown={(event) => {
              event.stopPropagation();
              if (event.key === "Backspace" && search === "") {
                remove();
                close();
              } else if (event.metaKey && event.key.toLowerCase() === "d") {
                event.preventDefault();
                duplicate();
                close();
              } else if (event.metaKey && event.key.toLowerCase() === "j") {
                event.preventDefault();
                close();
              }
            }}
          />
          {item(ENTRIES.copy!, copy, { shortcut: "⌘+C", disabled: blocks.length === 0 })}
          <DropdownMenuSeparator />
          {item(ENTRIES.comment!, () => startDiscussion(editor), { shortcut: "⌘+Shift+M", focus: true })}
          {media ? (
            <>
              {item(ENTRIES.caption!, () => {
                showCaption(editor, single!);
                editor.getApi(BlockSelectionPlugin).blockSelection.clear();
              })}
              <DropdownMenuSeparator />
              {sub(t("editor_m_align", "Alinhar"), alignRows)}
              <DropdownMenuSeparator />
              {item(ENTRIES.delete!, remove, { shortcut: "Del or Ctrl+D" })}
              {item(ENTRIES.duplicate!, duplicate, { shortcut: "⌘+D" })}
            </>
          ) : (
            <>
              <DropdownMenuSeparator />
              {item(ENTRIES.delete!, remove, { shortcut: "Del or Ctrl+D" })}
              {item(ENTRIES.insertImage!, () => pick("image/*"))}
              {item(ENTRIES.insertVideo!, () => pick("video/*"))}
              {item(ENTRIES.duplicate!, duplicate, { shortcut: "⌘+D" })}
              {sub(t("editor_slash_g_turn_into", "Transformar em"), turnRows)}
              <DropdownMenuSeparator />
              {sub(t("editor_m_color", "Cor"), colorRows)}
            </>
          )}
        </DropdownMenuContent>
      </DropdownMenu>
    </>
  );
}
