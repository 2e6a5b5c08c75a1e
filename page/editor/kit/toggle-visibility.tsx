import { buildToggleIndex, TogglePlugin } from "@platejs/toggle/react";
import type { TElement } from "platejs";
import { useEditorRef, useEditorVersion, usePluginOption, type PlateEditor } from "platejs/react";
import { useCallback, useEffect, useSyncExternalStore, type ReactNode } from "react";

/**
 * Which toggles hold each block, and which blocks closed toggles hide, worked
 * out once per change of the document or of the open toggles and shared by
 * every block and by the toggle plugin's own editing rules. The framework
 * indexes the whole document on every keystroke for both, and gives each
 * block a derived store that recomputes on every keystroke, which in long
 * documents costs more than a frame.
 */
interface Visibility {
  children: unknown;
  index: ReadonlyMap<string, string[]>;
  openIds: ReadonlySet<string> | null;
  hidden: ReadonlySet<string>;
  /** What the blocks were last told; a block drawn since may already have read the newer set. */
  told: ReadonlySet<string>;
  listeners: Set<() => void>;
}

const NO_TOGGLES: ReadonlyMap<string, string[]> = new Map();
const stores = new WeakMap<object, Visibility>();

function storeOf(editor: object): Visibility {
  let store = stores.get(editor);
  if (!store) {
    store = { children: null, index: NO_TOGGLES, openIds: null, hidden: new Set(), told: new Set(), listeners: new Set() };
    stores.set(editor, store);
  }
  return store;
}

/** Whether two documents have the same blocks as far as toggles go: ids, kinds, indents and list marks. */
function sameOutline(a: readonly TElement[], b: readonly TElement[]): boolean {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) {
    const x = a[i]!;
    const y = b[i]!;
    if (x !== y && (x.id !== y.id || x.type !== y.type || x.indent !== y.indent || x.listStyleType !== y.listStyleType)) return false;
  }
  return true;
}

/** The toggles enclosing each block; the same empty index while the document has no toggle. */
function toggleIndex(editor: PlateEditor): ReadonlyMap<string, string[]> {
  const store = storeOf(editor);
  if (store.children !== editor.children) {
    // typing changes text only: the outline, and so the index and the hidden blocks, stay as they were
    const children = editor.children as TElement[];
    if (!Array.isArray(store.children) || !sameOutline(store.children as TElement[], children)) {
      // a document without toggles is not indexed block by block
      store.index = children.some((block) => block.type === TogglePlugin.key) ? buildToggleIndex(children) : NO_TOGGLES;
      store.openIds = null;
    }
    store.children = children;
  }
  return store.index;
}

function hiddenIds(editor: PlateEditor): ReadonlySet<string> {
  const index = toggleIndex(editor);
  const store = storeOf(editor);
  const openIds = editor.getOption(TogglePlugin, "openIds") as ReadonlySet<string>;
  if (store.openIds !== openIds) {
    const hidden = new Set<string>();
    for (const [id, toggles] of index) {
      if (toggles.some((toggle) => !openIds.has(toggle))) hidden.add(id);
    }
    store.openIds = openIds;
    store.hidden = hidden;
  }
  return store.hidden;
}

const sameIds = (a: ReadonlySet<string>, b: ReadonlySet<string>) => a.size === b.size && [...a].every((id) => b.has(id));

/**
 * In place of the toggle plugin's own hook: hands its editing rules the
 * shared index, and tells the blocks once per change, only when the hidden
 * blocks changed: typing leaves them as they were, and asking thousands of
 * blocks again on every keystroke costs a good part of a frame.
 */
function useToggleState() {
  const editor = useEditorRef();
  const version = useEditorVersion();
  const openIds = usePluginOption(TogglePlugin, "openIds");
  useEffect(() => {
    const index = toggleIndex(editor);
    if (editor.getOption(TogglePlugin, "toggleIndex") !== index) editor.setOption(TogglePlugin, "toggleIndex", index as Map<string, string[]>);
    const store = storeOf(editor);
    const hidden = hiddenIds(editor);
    if (sameIds(store.told, hidden)) return;
    store.told = hidden;
    for (const listener of store.listeners) listener();
  }, [editor, version, openIds]);
}

/** The toggle plugin with the shared index and the block wrapper below. */
export const toggleVisibility = { useHooks: useToggleState, render: { aboveNodes: () => HiddenWhenClosed } };

const HIDDEN_STYLE = { height: 0, margin: 0, overflow: "hidden", visibility: "hidden" } as const;

/**
 * The wrapper around every block, hiding the ones a closed toggle holds.
 * Called inside the block's own render, it takes the editor from its props:
 * an editor store hook here would draw every block a second time right after
 * it mounts.
 */
function HiddenWhenClosed({ editor, element, children }: { editor: PlateEditor; element: TElement; children: ReactNode }) {
  const id = element.id as string;
  const subscribe = useCallback(
    (listener: () => void) => {
      const { listeners } = storeOf(editor);
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    [editor],
  );
  const hidden = useSyncExternalStore(subscribe, () => hiddenIds(editor).has(id));
  return hidden ? (
    <div data-slot="toggle-hidden" style={HIDDEN_STYLE}>
      {children}
    </div>
  ) : (
    children
  );
}
