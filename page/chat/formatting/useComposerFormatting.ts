import { useCallback, useEffect, useState, type KeyboardEvent, type RefObject } from "react";
import type { MentionTextareaHandle } from "../mentions";
import { typeIntoNewCode } from "./code-toggle";
import { NO_FORMATS, applyToField, readActiveFormats, type ActiveFormats, type Format, type PendingCode } from "./formatting-state";

const same = (a: ActiveFormats, b: ActiveFormats) => (Object.keys(a) as (keyof ActiveFormats)[]).every((key) => a[key] === b[key]);

/** The toolbar's state for one field: what the selection sits in, pending inline code, and the operations. */
export function useComposerFormatting(handle: RefObject<MentionTextareaHandle | null>) {
  const [activeFormats, setActiveFormats] = useState<ActiveFormats>(NO_FORMATS);
  const [pendingCode, setPendingCode] = useState<PendingCode>(null);

  const updateActiveFormats = useCallback(() => {
    const field = handle.current?.element;
    const next = field ? readActiveFormats(field) : NO_FORMATS;
    setActiveFormats((current) => (same(current, next) ? current : next));
  }, [handle]);

  useEffect(() => {
    const onChange = () => {
      const field = handle.current?.element;
      const anchor = document.getSelection()?.anchorNode;
      if (field && anchor && field.contains(anchor)) updateActiveFormats();
    };
    document.addEventListener("selectionchange", onChange);
    return () => document.removeEventListener("selectionchange", onChange);
  }, [handle, updateActiveFormats]);

  const applyFormatting = useCallback(
    (format: Exclude<Format, "link">) => {
      const field = handle.current?.element;
      if (!field) return;
      const outcome = applyToField(field, format, pendingCode);
      setPendingCode(outcome.pending);
      if (!outcome.changed) return;
      field.dispatchEvent(new Event("input", { bubbles: true }));
      setTimeout(updateActiveFormats, 0);
    },
    [handle, pendingCode, updateActiveFormats],
  );

  const resetFormatting = useCallback(() => {
    setActiveFormats(NO_FORMATS);
    setPendingCode(null);
  }, []);

  /** While inline code is pending, a typed character starts the code element; answers whether the key was taken. */
  const takePendingKey = useCallback(
    (event: KeyboardEvent<HTMLDivElement>): boolean => {
      const field = handle.current?.element;
      if (pendingCode !== "inline" || !field || event.nativeEvent.isComposing || event.metaKey || event.ctrlKey || event.altKey || event.key.length !== 1) return false;
      event.preventDefault();
      typeIntoNewCode(field, event.key);
      field.dispatchEvent(new Event("input", { bubbles: true }));
      setPendingCode(null);
      setTimeout(updateActiveFormats, 0);
      return true;
    },
    [handle, pendingCode, updateActiveFormats],
  );

  return { activeFormats, pendingCode, setPendingCode, applyFormatting, updateActiveFormats, resetFormatting, takePendingKey };
}

export type ComposerFormatting = ReturnType<typeof useComposerFormatting>;
