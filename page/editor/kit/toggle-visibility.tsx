import { buildToggleIndex, TogglePlugin } from "@platejs/toggle/react";
import type { TElement } from "platejs";
import { createPlatePlugin, useEditorRef, useEditorVersion, usePluginOption, type PlateEditor } from "platejs/react";
import { useCallback, useEffect, useSyncExternalStore, type ReactNode } from "react";

/**
 * Which blocks closed toggles hide, worked out once per change of the
 * document or of the open toggles and shared by every block. The framework's
 * own wrapper gives each block a derived store that recomputes on every
 * keystroke, which in long documents costs more than a frame.
 */
interface Visibility {
  children: unknown;
  openIds: ReadonlySet<string> | null;
  hidden: ReadonlySet<string>;
  listeners: Set<() => void>;
}

const stores = new WeakMap<object, Visibility>();

function storeOf(editor: object): Visibility {
  let store = stores.get(editor);
  if (!store) {
    store = { children: null, openIds: null, hidden: new Set(), listeners: new Set() };
    stores.set(editor, store);
  }
  return store;
}

function hiddenIds(editor: PlateEditor): ReadonlySet<string> {
  const store = storeOf(editor);
  const openIds = editor.getOption(TogglePlugin, "openIds") as ReadonlySet<string>;
  if (store.children !== editor.children || store.openIds !== openIds) {
    const hidden = new Set<string>();
    // a document without toggles hides nothing: skip indexing every block
    if (editor.children.some((block) => block.type === TogglePlugin.key)) {
      for (const [id, toggles] of buildToggleIndex(editor.children)) {
        if (toggles.some((toggle) => !openIds.has(toggle))) hidden.add(id);
      }
    }
    store.children = editor.children;
    store.openIds = openIds;
    store.hidden = hidden;
  }
  return store.hidden;
}

const sameIds = (a: ReadonlySet<string>, b: ReadonlySet<string>) => a.size === b.size && [...a].every((id) => b.has(id));

/**
 * Tells the blocks once per change, and only when the hidden blocks changed:
 * typing leaves them as they were, and asking thousands of blocks again on
 * every keystroke costs a good part of a frame.
 */
function useVisibilityUpdates() {
  const editor = useEditorRef();
  const version = useEditorVersion();
  const openIds = usePluginOption(TogglePlugin, "openIds");
  useEffect(() => {
    const before = storeOf(editor).hidden;
    if (sameIds(before, hiddenIds(editor))) return;
    for (const listener of storeOf(editor).listeners) listener();
  }, [editor, version, openIds]);
}

export const ToggleVisibilityPlugin = createPlatePlugin({ key: "toggleVisibility", useHooks: useVisibilityUpdates });

const HIDDEN_STYLE = { height: 0, margin: 0, overflow: "hidden", visibility: "hidden" } as const;

function HiddenWhenClosed({ element, children }: { element: TElement; children: ReactNode }) {
  const editor = useEditorRef();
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

/** The toggle plugin's wrapper around every block, hiding the ones a closed toggle holds. */
export const renderToggleVisibility = () => HiddenWhenClosed;
