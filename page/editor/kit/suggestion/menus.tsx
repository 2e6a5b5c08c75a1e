import { EmojiInputPlugin, EmojiPlugin } from "@platejs/emoji/react";
import { MentionInputPlugin, MentionPlugin } from "@platejs/mention/react";
import { SlashInputPlugin, SlashPlugin } from "@platejs/slash-command/react";
import { KEYS, nanoid, PathApi, type SlateEditor, type TElement } from "platejs";
import { useEditorRef } from "platejs/react";
import { useCallback, useEffect, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "../../../core/ui";
import { longDate } from "../blocks/date-text";
import { insertBlock, insertInline, type InlineKind, type InsertKind } from "../block-tools/insert-block";
import { backgroundColors, textColors } from "../block-tools/palette";
import { turnInto, turnIntoItems, type BlockKind } from "../block-tools/turn-into";
import { loadEmojis, searchEmojis, type EmojiEntry } from "./emoji-search";
import { InlineCombobox, type MenuItem } from "./InlineCombobox";
import { useTabPeople } from "./menu-people";
import { filterPeople, offersItem, TRIGGER_BEFORE } from "./suggestion-filter";

interface ElementProps {
  attributes: Record<string, unknown>;
  element: TElement;
  children?: ReactNode;
}

/** A person mention: a link to "user:" and the id, holding the name the person has now. */
export function insertPersonMention(editor: SlateEditor, person: { id: number; name: string }) {
  const id = nanoid(8);
  editor.tf.insertNodes({ type: KEYS.link, url: `user:${person.id}`, id, children: [{ text: person.name }] });
  // the caret goes to the text right after the mention, wherever the insertion left it
  // (a step "one offset on" from there would land in the next block when it already sits after the link)
  const link = editor.api.node({ at: [], match: { id } });
  if (link) editor.tf.select(editor.api.start(PathApi.next(link[1])));
}

function Initial({ photo, icon, name }: { photo?: string; icon: { color: string; letter: string }; name: string }) {
  if (photo) return <img src={photo} alt="" className="size-5 rounded-full object-cover" />;
  return (
    <span className="grid size-5 place-items-center rounded-full text-[10px] font-semibold text-white" style={{ backgroundColor: icon.color || "#888" }}>
      {icon.letter || name.charAt(0).toUpperCase()}
    </span>
  );
}

export function MentionInputElement(props: ElementProps) {
  const editor = useEditorRef();
  const people = useTabPeople();
  const items = useCallback(
    (typed: string, settled: string): MenuItem[] => {
      const today = new Date();
      const rows: MenuItem[] = filterPeople(people, settled).map((person) => ({
        value: `user-${person.id}`,
        label: person.name,
        group: "People",
        preview: person.name,
        icon: <Initial photo={person.photo} icon={person.icon} name={person.name} />,
        onSelect: () => insertPersonMention(editor, person),
      }));
      const todayItem = { value: "today", label: `Today — ${longDate(today)}`, group: "Date", preview: "Today", onSelect: () => insertInline(editor, "date") };
      if (offersItem({ value: "today" }, typed)) rows.push(todayItem);
      return rows;
    },
    [editor, people],
  );
  return <InlineCombobox {...props} trigger="@" items={items} settleMs={100} emptyText="No results found" placeholder="Mention a person, page, or date..." width={300} />;
}

type SlashAction = { insert: InsertKind } | { inline: InlineKind } | { turn: BlockKind } | { act: "delete" | "duplicate" } | { color: string; key: "color" | "backgroundColor" };

interface SlashEntry {
  value: string;
  labelKey: string;
  label: string;
  descriptionKey?: string;
  description?: string;
  keywords: readonly string[];
  groupKey: string;
  group: string;
  action: SlashAction;
  focusEditor?: boolean;
}

const entry = (groupKey: string, group: string, rows: Array<Omit<SlashEntry, "groupKey" | "group">>): SlashEntry[] => rows.map((row) => ({ ...row, groupKey, group }));

const block = (value: InsertKind, labelKey: string, label: string, descriptionKey: string, description: string, keywords: string[], focusEditor = true) => ({
  value,
  labelKey,
  label,
  descriptionKey,
  description,
  keywords,
  action: { insert: value },
  focusEditor,
});

/** The slash menu's groups and items, in order. */
export const slashEntries: readonly SlashEntry[] = [
  ...entry("editor_slash_g_basic", "Basic blocks", [
    block("p", "editor_b_text", "Text", "editor_d_text", "Plain text.", ["paragraph"]),
    block("h1", "editor_b_h1", "Heading 1", "editor_d_h1", "Large section heading.", ["title", "h1"]),
    block("h2", "editor_b_h2", "Heading 2", "editor_d_h2", "Medium section heading.", ["subtitle", "h2"]),
    block("h3", "editor_b_h3", "Heading 3", "editor_d_h3", "Small section heading.", ["subtitle", "h3"]),
    block("disc", "editor_b_ul", "Bulleted list", "editor_d_ul", "Create a bulleted list.", ["unordered", "ul", "-"]),
    block("decimal", "editor_b_ol", "Numbered list", "editor_d_ol", "Create a numbered list.", ["ordered", "ol", "1"]),
    block("todo", "editor_b_todo", "To-do list", "editor_d_todo", "Insert a checklist for tasks.", ["checklist", "task", "checkbox", "[]"]),
    block("toggle", "editor_b_toggle", "Toggle", "editor_d_toggle", "Insert a collapsible section.", ["collapsible", "expandable"]),
    block("code_block", "editor_b_code", "Code Block", "editor_d_code", "Insert a block for code.", ["```"]),
    block("table", "editor_b_table", "Table", "editor_d_table", "Create a table for data.", []),
    block("blockquote", "editor_b_quote", "Blockquote", "editor_d_quote", "Insert a quote for emphasis.", ["citation", "blockquote", "quote", ">"]),
    block("callout", "editor_b_callout", "Callout", "editor_d_callout", "Insert a highlighted block.", ["note"]),
  ]),
  ...entry("editor_slash_g_media", "Media", [
    block("img", "editor_b_image", "Image", "editor_d_image", "Upload or embed an image.", ["media", "img", "picture", "photo"], false),
    block("video", "editor_b_video", "Video", "editor_d_video", "Upload or embed a video.", ["media", "video", "movie"], false),
    block("audio", "editor_b_audio", "Audio", "editor_d_audio", "Upload or embed audio.", ["media", "audio", "sound"], false),
    block("file", "editor_b_file", "File", "editor_d_file", "Upload or link any file type.", ["media", "file", "document", "attachment"], false),
  ]),
  ...entry("editor_slash_g_advanced", "Advanced blocks", [
    block("toc", "editor_b_toc", "Table of content", "editor_d_toc", "Generate a table of contents.", ["toc"]),
    block("equation", "editor_b_equation", "Equation", "editor_d_equation", "Insert a block for equations.", ["math", "formula"], false),
    block("action_three_columns", "editor_b_columns", "3 columns", "editor_d_columns", "Create 3 columns of blocks.", []),
  ]),
  ...entry("editor_slash_g_inline", "Inline", [
    { value: "inline_equation", labelKey: "editor_b_inline_eq", label: "Inline Equation", descriptionKey: "editor_d_inline_eq", description: "Insert an inline math equation.", keywords: ["math", "inline", "formula"], action: { inline: "inline_equation" }, focusEditor: false },
    { value: "date", labelKey: "editor_b_date", label: "Date", descriptionKey: "editor_d_date", description: "Insert current or custom date.", keywords: ["time"], action: { inline: "date" } },
  ]),
  ...entry(
    "editor_slash_g_turn_into",
    "Turn into",
    turnIntoItems.map((item) => ({ value: `turn_${item.value}`, labelKey: item.labelKey, label: item.label, keywords: item.keywords, action: { turn: item.value } })),
  ),
  ...entry("editor_slash_g_actions", "Actions", [
    { value: "delete", labelKey: "editor_m_delete", label: "Delete", keywords: ["remove"], action: { act: "delete" } },
    { value: "duplicate", labelKey: "editor_m_duplicate", label: "Duplicate", keywords: ["copy"], action: { act: "duplicate" } },
  ]),
  ...entry(
    "editor_slash_g_text_color",
    "Text color",
    textColors.map((color) => ({ value: `color_${color.label}`, labelKey: "", label: color.label, keywords: [], action: { color: color.value, key: "color" as const } })),
  ),
  ...entry(
    "editor_slash_g_bg_color",
    "Background color",
    backgroundColors.map((color) => ({ value: `bg_${color.label}`, labelKey: "", label: color.label, keywords: [], action: { color: color.value, key: "backgroundColor" as const } })),
  ),
];

function runSlash(editor: SlateEditor, action: SlashAction) {
  if ("insert" in action) return insertBlock(editor, action.insert);
  if ("inline" in action) return insertInline(editor, action.inline);
  if ("turn" in action) return turnInto(editor, action.turn);
  const entry = editor.api.block({ highest: "color" in action && action.key === "backgroundColor" });
  if (!entry) return;
  if ("act" in action) {
    // nothing is block-selected while typing, so Duplicate has nothing to copy here
    if (action.act === "delete") editor.tf.removeNodes({ at: entry[1] });
    return;
  }
  editor.tf.setNodes({ [action.key]: action.color }, { at: entry[1] });
}

function Swatch({ color, background }: { color?: string; background?: string }) {
  return (
    <span className="grid size-5 place-items-center rounded border text-xs font-medium" style={{ color, backgroundColor: background }}>
      A
    </span>
  );
}

export function SlashInputElement(props: ElementProps) {
  const editor = useEditorRef();
  const { t } = useTranslation();
  const items = useCallback(
    (typed: string): MenuItem[] =>
      slashEntries
        .filter((row) => offersItem({ value: row.value, label: row.label, keywords: row.keywords, group: row.group }, typed) || offersItem({ value: "", label: row.labelKey ? t(row.labelKey, row.label) : row.label }, typed))
        .map((row) => ({
          value: row.value,
          group: t(row.groupKey, row.group),
          label: row.labelKey ? t(row.labelKey, row.label) : row.label,
          description: row.descriptionKey ? t(row.descriptionKey, row.description ?? "") : undefined,
          focusEditor: row.focusEditor,
          icon: "color" in row.action ? <Swatch {...(row.action.key === "color" ? { color: row.action.color } : { background: row.action.color })} /> : undefined,
          onSelect: () => runSlash(editor, row.action),
        })),
    [editor, t],
  );
  return <InlineCombobox {...props} trigger="/" items={items} emptyText={t("editor_no_results", "Sem resultados")} width={320} />;
}

function EmojiRow({ emoji }: { emoji: EmojiEntry }) {
  return (
    <span className="flex items-center gap-2">
      <span className={cn("font-[Apple_Color_Emoji,Segoe_UI_Emoji,Noto_Color_Emoji,sans-serif] text-lg")}>{emoji.native}</span>
      <span>{emoji.name}</span>
    </span>
  );
}

export function EmojiInputElement(props: ElementProps) {
  const editor = useEditorRef();
  const [all, setAll] = useState<EmojiEntry[] | null>(null);
  useEffect(() => {
    void loadEmojis().then(setAll);
  }, []);
  const items = useCallback(
    (_typed: string, settled: string): MenuItem[] =>
      searchEmojis(all ?? [], settled).map((emoji) => ({
        value: emoji.id,
        group: "Emoji",
        label: <EmojiRow emoji={emoji} />,
        onSelect: () => editor.tf.insertText(emoji.native),
      })),
    [all, editor],
  );
  return <InlineCombobox {...props} trigger=":" items={items} settleMs={100} emptyText="No results" width={408} maxHeight={270} showMenu={(typed) => typed.length > 0} />;
}

/** A page or pasted-Markdown mention: "@" and its stored name. */
export function MentionElement({ attributes, element, children }: ElementProps) {
  const value = typeof element.value === "string" ? element.value : "";
  return (
    <span {...attributes} data-kind="mention" className="mx-0.5 inline-block font-semibold text-[var(--color-vorn)]">
      <span contentEditable={false}>@{value}</span>
      {children}
    </span>
  );
}

const notInCode = (editor: SlateEditor) => !editor.api.some({ match: { type: [KEYS.codeBlock, KEYS.codeLine] } });

/** The three typing menus: "@" people and today, "/" blocks and actions, ":" emojis. */
export const suggestionKit = [
  MentionPlugin.withComponent(MentionElement).configure({ options: { trigger: "@", triggerPreviousCharPattern: TRIGGER_BEFORE.mention } }),
  MentionInputPlugin.withComponent(MentionInputElement),
  SlashPlugin.configure({ options: { trigger: "/", triggerPreviousCharPattern: TRIGGER_BEFORE.slash, triggerQuery: notInCode } }),
  SlashInputPlugin.withComponent(SlashInputElement),
  EmojiPlugin.configure({ options: { trigger: ":", triggerPreviousCharPattern: TRIGGER_BEFORE.emoji } }),
  EmojiInputPlugin.withComponent(EmojiInputElement),
];
