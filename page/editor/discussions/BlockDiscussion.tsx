import { useEditorPluginOption, type PlateEditor, type PlateElementProps } from "platejs/react";
import { MessageSquareText } from "lucide-react";
import { Fragment, useMemo, useState } from "react";
import { Popover, PopoverAnchor, PopoverContent, PopoverTrigger } from "../../core/ui";
import type { TElement } from "platejs";
import { CommentForm } from "./CommentForm";
import { DiscussionEntry } from "./DiscussionEntry";
import { commentMarksIn, DiscussionPlugin } from "./discussion-plugin";
import { closeThreads } from "./thread-actions";
import { threadsToShow } from "./thread-rules";

/** A top-level block; with threads or a draft in it, the button and popover beside it. */
export function BlockDiscussion(props: PlateElementProps) {
  const { element, children } = props;
  const marks = useMemo(() => commentMarksIn(element), [element]);
  if (marks.ids.length === 0 && !marks.draft) return <>{children}</>;
  return (
    <BlockThreads editor={props.editor} element={element} ids={marks.ids} draft={marks.draft}>
      {children}
    </BlockThreads>
  );
}

function BlockThreads({ editor, element, ids, draft, children }: { editor: PlateEditor; element: TElement; ids: string[]; draft: boolean; children: React.ReactNode }) {
  const discussions = useEditorPluginOption(editor, DiscussionPlugin, "discussions");
  const activeId = useEditorPluginOption(editor, DiscussionPlugin, "activeId");
  const drafting = useEditorPluginOption(editor, DiscussionPlugin, "drafting");
  const [opened, setOpened] = useState(false);
  const blockId = String(element.id ?? "");
  const threads = useMemo(() => {
    // a thread spanning several blocks shows in the first block it was seen in
    const blockOf = editor.getOption(DiscussionPlugin, "blockOf");
    const own = ids.filter((id) => {
      if (!blockOf.has(id)) blockOf.set(id, blockId);
      return blockOf.get(id) === blockId;
    });
    return threadsToShow(discussions, own);
  }, [discussions, ids, blockId, editor]);

  const draftHere = draft && drafting;
  const active = threads.find((thread) => thread.id === activeId);
  // the same tree whatever the options say: they may change before the block's own render catches up
  // with the document, and a block mounted again from an older render would name nodes no longer there
  const open = (draftHere || !!active || opened) && (draftHere || threads.length > 0);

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
        <div data-slot="block-discussion" className="relative">
          {children}
          {threads.length > 0 && (
            <PopoverTrigger asChild>
              <button
                type="button"
                contentEditable={false}
                data-slot="block-discussion-button"
                aria-label={`${threads.length}`}
                onMouseDown={(event) => event.preventDefault()}
                className="absolute top-0 -right-12 flex h-6 items-center gap-1 rounded px-1.5 text-xs text-muted-foreground select-none hover:bg-muted"
              >
                <MessageSquareText className="size-4" />
                {threads.length}
              </button>
            </PopoverTrigger>
          )}
        </div>
      </PopoverAnchor>
      <PopoverContent
        data-slot="block-discussion-popover"
        align="center"
        collisionPadding={12}
        onOpenAutoFocus={(event) => event.preventDefault()}
        className="max-h-[50vh] w-[380px] max-w-[calc(100vw-24px)] overflow-y-auto p-0"
      >
        {draftHere ? (
          <div className="p-3">
            <CommentForm host={editor} autoFocus />
          </div>
        ) : active ? (
          <DiscussionEntry host={editor} thread={active} />
        ) : (
          threads.map((thread, index) => (
            <Fragment key={thread.id}>
              {index > 0 && <div className="h-px bg-border" />}
              <DiscussionEntry host={editor} thread={thread} />
            </Fragment>
          ))
        )}
      </PopoverContent>
    </Popover>
  );
}
