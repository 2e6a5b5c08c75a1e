import { getSelectionBoundingClientRect } from "@platejs/floating";
import { BlockMenuPlugin, BlockSelectionPlugin } from "@platejs/selection/react";
import { KEYS, RangeApi, type TElement } from "platejs";
import { useEditorRef, useEditorSelector, useEventEditorValue, usePluginOption } from "platejs/react";
import { Bold, Code, Italic, Link2, MessageSquarePlus, MoreHorizontal, PencilLine, Strikethrough, Underline } from "lucide-react";
import { SuggestionPlugin } from "@platejs/suggestion/react";
import { useEffect, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { cn, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuLabel, DropdownMenuTrigger } from "../../../core/ui";
import { startDiscussion } from "../../discussions/discussion-plugin";
import { LinkToolsPlugin } from "../links/link-tools";
import { backgroundColors, readLastUsed, storeLastUsed, textColors, type LastUsedColor } from "./palette";
import { blockKind, turnInto, turnIntoItems } from "./turn-into";

const MARKS: Array<{ mark: string; key: string; label: string; shortcut: string; Icon: typeof Bold }> = [
  { mark: KEYS.bold, key: "editor_bold", label: "Negrito", shortcut: "⌘+B", Icon: Bold },
  { mark: KEYS.italic, key: "editor_italic", label: "Itálico", shortcut: "⌘+I", Icon: Italic },
  { mark: KEYS.underline, key: "editor_underline", label: "Sublinhado", shortcut: "⌘+U", Icon: Underline },
  { mark: KEYS.strikethrough, key: "editor_strikethrough", label: "Tachado", shortcut: "⌘+Shift+X", Icon: Strikethrough },
  { mark: KEYS.code, key: "editor_code", label: "Código", shortcut: "⌘+E", Icon: Code },
];

const GRADIENT = "linear-gradient(135deg, #6EB6F2, #a855f7, #ea580c, #eab308)";

function Tool({ label, pressed, onClick, children }: { label: string; pressed?: boolean; onClick: () => void; children: ReactNode }) {
  return (
    <button
      type="button"
      aria-label={label}
      aria-pressed={pressed}
      title={label}
      onMouseDown={(event) => event.preventDefault()}
      onClick={onClick}
      className={cn("grid h-7 min-w-7 place-items-center rounded px-1 text-sm hover:bg-muted", pressed && "bg-muted text-primary")}
    >
      {children}
    </button>
  );
}

/** The toolbar over selected text: turn into, marks, link, colour and the block menu. */
export function FloatingToolbar() {
  const editor = useEditorRef();
  const { t } = useTranslation();
  // which editor has focus, as the framework's focus and blur handlers record it
  const focused = useEventEditorValue("focus") === editor.id;
  const expanded = useEditorSelector((e) => !!e.selection && !RangeApi.isCollapsed(e.selection), []);
  const marks = useEditorSelector((e) => (e.selection && !RangeApi.isCollapsed(e.selection) ? (e.api.marks() ?? {}) : {}), [], { equalityFn: (a, b) => JSON.stringify(a) === JSON.stringify(b) });
  // read on every change, so only while text is selected: the toolbar shows then only
  const blocks = useEditorSelector((e) => (e.selection && !RangeApi.isCollapsed(e.selection) ? e.api.blocks({ mode: "lowest" }).length : 0), []);
  const kind = useEditorSelector((e) => {
    const block = e.selection && !RangeApi.isCollapsed(e.selection) ? (e.api.block()?.[0] as TElement | undefined) : undefined;
    return block ? blockKind(block) : "p";
  }, []);
  const linkEditing = usePluginOption(LinkToolsPlugin, "editing");
  const suggesting = usePluginOption(SuggestionPlugin, "isSuggesting");
  const selectedIds = usePluginOption(BlockSelectionPlugin, "selectedIds");
  const [afterRightClick, setAfterRightClick] = useState(false);
  const [lastUsed, setLastUsed] = useState<LastUsedColor | null>(() => readLastUsed());
  useEffect(() => {
    const onContext = () => setAfterRightClick(true);
    const onPress = (event: Event) => event.type === "keydown" || (event as MouseEvent).button !== 2 ? setAfterRightClick(false) : undefined;
    window.addEventListener("contextmenu", onContext);
    window.addEventListener("mousedown", onPress);
    window.addEventListener("keydown", onPress);
    return () => {
      window.removeEventListener("contextmenu", onContext);
      window.removeEventListener("mousedown", onPress);
      window.removeEventListener("keydown", onPress);
    };
  }, []);
  const shown = focused && expanded && !linkEditing && (selectedIds?.size ?? 0) === 0 && !afterRightClick;
  if (!shown) return null;
  const rect = getSelectionBoundingClientRect(editor);
  const top = Math.max(50, rect.top - 12 - 36);
  const left = Math.max(50, Math.min(window.innerWidth - 50, rect.left - 24));

  const color = typeof marks.color === "string" ? marks.color : "inherit";
  const background = typeof marks.backgroundColor === "string" ? marks.backgroundColor : "transparent";
  const swatch = color === "inherit" && background === "transparent" ? GRADIENT : color !== "inherit" ? color : background;
  const applyColor = (choice: LastUsedColor) => {
    editor.tf.addMarks({ [choice.key]: choice.value });
    storeLastUsed(choice);
    setLastUsed(choice);
    editor.tf.focus();
  };
  const currentLabel = turnIntoItems.find((item) => item.value === kind) ?? turnIntoItems[0]!;

  return (
    <div data-slot="floating-toolbar" contentEditable={false} className="fixed z-50 flex max-w-[80vw] items-center gap-0.5 overflow-x-auto rounded-md border bg-popover p-1 shadow-md print:hidden" style={{ top, left }}>
      <Tool label={`${t("editor_m_comment", "Comentar")} (⌘+Shift+M)`} onClick={() => startDiscussion(editor)}>
        <MessageSquarePlus className="size-4" />
        <span className="ml-1 hidden sm:inline">{t("editor_m_comment", "Comentar")}</span>
      </Tool>
      <Tool label={suggesting ? "Turn off suggesting" : "Suggestion edits"} pressed={suggesting} onClick={() => editor.setOption(SuggestionPlugin, "isSuggesting", !suggesting)}>
        <PencilLine className="size-4" />
      </Tool>
      <span className="mx-0.5 h-5 w-px bg-border" />
      <DropdownMenu modal={false}>
        <DropdownMenuTrigger asChild>
          <button type="button" title={t("editor_slash_g_turn_into", "Transformar em")} className="h-7 rounded px-2 text-sm hover:bg-muted" onMouseDown={(event) => event.preventDefault()}>
            {t(currentLabel.labelKey, currentLabel.label)}
          </button>
        </DropdownMenuTrigger>
        <DropdownMenuContent onCloseAutoFocus={(event) => event.preventDefault()}>
          {turnIntoItems.map((item) => (
            <DropdownMenuItem
              key={item.value}
              onSelect={() => {
                turnInto(editor, item.value);
                editor.tf.focus();
              }}
            >
              {t(item.labelKey, item.label)}
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
      <span className="mx-0.5 h-5 w-px bg-border" />
      {MARKS.map(({ mark, key, label, shortcut, Icon }) => (
        <Tool
          key={mark}
          label={`${t(key, label)} (${shortcut})`}
          pressed={marks[mark] === true}
          onClick={() => {
            editor.tf.toggleMark(mark);
            editor.tf.focus();
          }}
        >
          <Icon className="size-4" />
        </Tool>
      ))}
      <Tool label="Link" onClick={() => editor.setOption(LinkToolsPlugin, "editing", { url: "" })}>
        <Link2 className="size-4" />
      </Tool>
      <DropdownMenu modal={false}>
        <DropdownMenuTrigger asChild>
          <button type="button" title="Color" aria-label="Color" className="grid size-7 place-items-center rounded hover:bg-muted" onMouseDown={(event) => event.preventDefault()}>
            <span className="size-4 rounded-sm" style={{ background: swatch }} />
          </button>
        </DropdownMenuTrigger>
        <DropdownMenuContent className="h-96 overflow-y-auto" onCloseAutoFocus={(event) => event.preventDefault()}>
          {lastUsed && (
            <>
              <DropdownMenuLabel>Last used</DropdownMenuLabel>
              <DropdownMenuItem data-slot="last-used-color" onSelect={() => applyColor(lastUsed)}>
                {lastUsed.label}
              </DropdownMenuItem>
            </>
          )}
          <DropdownMenuLabel>Text color</DropdownMenuLabel>
          {textColors.map((entry) => (
            <DropdownMenuItem key={`c-${entry.label}`} onSelect={() => applyColor({ key: "color", ...entry })}>
              <span className="grid size-5 place-items-center rounded border text-xs" style={{ color: entry.value }}>
                A
              </span>
              {entry.label}
            </DropdownMenuItem>
          ))}
          <DropdownMenuLabel>Background color</DropdownMenuLabel>
          {backgroundColors.map((entry) => (
            <DropdownMenuItem key={`b-${entry.label}`} onSelect={() => applyColor({ key: "backgroundColor", ...entry })}>
              <span className="grid size-5 place-items-center rounded border text-xs" style={{ backgroundColor: entry.value }}>
                A
              </span>
              {entry.label}
            </DropdownMenuItem>
          ))}
        </DropdownMenuContent>
      </DropdownMenu>
      {blocks <= 1 && (
        <>
          <span className="mx-0.5 h-5 w-px bg-border" />
          <Tool
            label="More"
            onClick={() => {
              const id = editor.api.block()?.[0].id;
              if (typeof id === "string") editor.getApi(BlockMenuPlugin).blockMenu.showContextMenu(id, { x: left, y: top + 40 });
            }}
          >
            <MoreHorizontal className="size-4" />
          </Tool>
        </>
      )}
    </div>
  );
}
