import { useEditorPluginOption, type PlateEditor, type PlateElementProps } from "platejs/react";
import { MessageSquareText, PencilLine } from "lucide-react";
import { Fragment, useLayoutEffect, useMemo, useRef, useState } from "react";
import { cn } from "../../core/ui";
import { Popover, PopoverAnchor, PopoverContent, PopoverTrigger } from "../../core/ui";
import type { TElement } from "platejs";
import { hasSuggestions, suggestionsIn, type BlockSuggestion } from "./block-suggestions";
import { CommentForm } from "./CommentForm";
import { DiscussionEntry } from "./DiscussionEntry";
import { SuggestionEntry } from "./SuggestionEntry";
import type { Thread } from "./discussion-records";
import { commentMarksIn, DiscussionPlugin } from "./discussion-plugin";
import { closeThreads } from "./thread-actions";
import { threadsToShow } from "./thread-rules";

/** A top-level block; with threads or a draft in it, the button and popover beside it. */
export function BlockDiscussion(props: PlateElementProps) {
  const { element, children } = props;
  const marks = useMemo(() => ({ ...commentMarksIn(element), suggested: hasSuggestions(element) }), [element]);
  if (marks.ids.length === 0 && !marks.draft && !marks.suggested) return <>{children}</>;
  return (
    <BlockThreads editor={props.editor} element={element} ids={marks.ids} draft={marks.draft}>
      {children}
    </BlockThreads>
  );
}

function BlockThreads({ editor, element, ids, draft, children }: { editor: PlateEditor; element: TElement; ids: string[]; draft: boolean; children: React.ReactNode }) {
  const discussions = useEditorPluginOption(editor, DiscussionPlugin, "discussions");
  const activeId = useEditorPluginOption(editor, DiscussionPlugin, "activeId");
  const activeSuggestionId = useEditorPluginOption(editor, DiscussionPlugin, "activeSuggestionId");
  const hoverId = useEditorPluginOption(editor, DiscussionPlugin, "hoverId");
  const drafting = useEditorPluginOption(editor, DiscussionPlugin, "drafting");
  const [opened, setOpened] = useState(false);
  const blockId = String(element.id ?? "");
  const threads = useMemo(() => threadsToShow(discussions, ownIds(editor, ids, blockId)), [discussions, ids, blockId, editor]);
  const suggestions = useMemo(() => {
    const all = suggestionsIn(element);
    const own = new Set(ownIds(editor, all.map((suggestion) => suggestion.id), blockId));
    return all.filter((suggestion) => own.has(suggestion.id));
  }, [element, blockId, editor]);
  // threads and suggestions together, oldest first
  const entries = useMemo(
    () =>
      [...threads.map((thread) => ({ kind: "thread" as const, thread, at: thread.createdAt })), ...suggestions.map((suggestion) => ({ kind: "suggestion" as const, suggestion, at: suggestion.createdAt }))].sort(
        (a, b) => a.at.getTime() - b.at.getTime(),
      ),
    [threads, suggestions],
  );
  const threadOf = (suggestion: BlockSuggestion): Thread | undefined => discussions.find((thread) => thread.id === suggestion.id);

  const draftHere = draft && drafting;
  const active = threads.find((thread) => thread.id === activeId);
  const activeSuggestion = active ? undefined : suggestions.find((suggestion) => suggestion.id === activeSuggestionId);
  // the same tree whatever the options say: they may change before the block's own render catches up
  // with the document, and a block mounted again from an older render would name nodes no longer there
  const open = (draftHere || !!active || !!activeSuggestion || opened) && (draftHere || entries.length > 0);
  // the count shows on hover of the block (a style rule), while open, or while its marked text is hovered
  const shown = open || (!!hoverId && threads.some((thread) => thread.id === hoverId));
  const blockRef = useRef<HTMLDivElement>(null);
  const [buttonTop, setButtonTop] = useState(0);
  // measured only when the button is about to show, so typing in the block costs nothing;
  // the popover is kept inside the editor
  const [boundary, setBoundary] = useState<Element | null>(null);
  const placeButton = () => {
    setButtonTop(markedTextTop(blockRef.current, active?.id ?? activeSuggestion?.id ?? null));
    setBoundary(blockRef.current?.closest("[data-slate-editor]") ?? null);
  };
  useLayoutEffect(() => {
    if (shown) placeButton();
    // eslint-disable-next-line react-hooks/exhaustive-deps -- placed again when it shows or the active entry changes
  }, [shown, active?.id, activeSuggestion?.id]);

  return (
    <Popover
      open={open}
      onOpenChange={(next) => {
        if (next) return setOpened(true);
        setOpened(false);
        closeThreads(editor);
      }}
    >
      <PopoverAnchor asChild>
        <div ref={blockRef} data-slot="block-discussion" className="group/block relative" onMouseEnter={placeButton}>
          {children}
          {entries.length > 0 && (
            <PopoverTrigger asChild>
              <button
                type="button"
                contentEditable={false}
                data-slot="block-discussion-button"
                aria-label={`${entries.length}`}
                data-shown={shown}
                onMouseDown={(event) => event.preventDefault()}
                style={{ top: buttonTop }}
                className={cn("absolute -right-12 flex h-6 items-center gap-1 rounded px-1.5 text-xs text-muted-foreground select-none hover:bg-muted", shown ? "visible" : "invisible group-hover/block:visible")}
              >
                {threads.length > 0 && <MessageSquareText className="size-4" />}
                {suggestions.length > 0 && <PencilLine data-slot="suggestion-count" className="size-4" />}
                {entries.length}
              </button>
            </PopoverTrigger>
          )}
        </div>
      </PopoverAnchor>
      <PopoverContent
        data-slot="block-discussion-popover"
        align="center"
        collisionPadding={12}
        collisionBoundary={boundary}
        onOpenAutoFocus={(event) => event.preventDefault()}
        className="max-h-[50vh] w-[380px] max-w-[calc(100vw-24px)] overflow-y-auto p-0"
      >
        {draftHere ? (
          <div className="p-3">
            <CommentForm host={editor} autoFocus />
          </div>
        ) : active ? (
          <DiscussionEntry host={editor} thread={active} />
        ) : activeSuggestion ? (
          <SuggestionEntry host={editor} suggestion={activeSuggestion} thread={threadOf(activeSuggestion)} />
        ) : (
          entries.map((entry, index) => (
            <Fragment key={entry.kind === "thread" ? entry.thread.id : `s-${entry.suggestion.id}`}>
              {index > 0 && <div className="h-px bg-border" />}
              {entry.kind === "thread" ? <DiscussionEntry host={editor} thread={entry.thread} /> : <SuggestionEntry host={editor} suggestion={entry.suggestion} thread={threadOf(entry.suggestion)} />}
            </Fragment>
          ))
        )}
      </PopoverContent>
    </Popover>
  );
}

/** The ids a block shows: a thread or suggestion spanning several blocks shows in the first block it was seen in. */
function ownIds(editor: PlateEditor, ids: readonly string[], blockId: string): string[] {
  const blockOf = editor.getOption(DiscussionPlugin, "blockOf");
  return ids.filter((id) => {
    if (!blockOf.has(id)) blockOf.set(id, blockId);
    return blockOf.get(id) === blockId;
  });
}

/** How far below the block's top the active (or else the first) marked text starts. */
function markedTextTop(block: HTMLElement | null, activeId: string | null): number {
  if (!block) return 0;
  const id = activeId && CSS.escape(activeId);
  const active = id ? block.querySelector(`[data-comment-ids~="${id}"], [data-suggestion-ids~="${id}"]`) : null;
  const marked = active ?? block.querySelector('[data-slot="comment-mark"], [data-slot="suggestion-mark"]');
  if (!marked) return 0;
  return Math.max(0, marked.getBoundingClientRect().top - block.getBoundingClientRect().top);
}
