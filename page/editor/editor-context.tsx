import { createContext, useContext, type ReactNode } from "react";

/** The record a document belongs to; decides the extra field of uploads and whether discussions are saved. */
export interface EditorContextValue {
  type: "note" | "card" | "annotation";
  id: number;
  /** Told true when an upload from this editor starts, false when it ends or fails. */
  onUploadingChange?: (uploading: boolean) => void;
}

const EditorContext = createContext<EditorContextValue | null>(null);

export function EditorContextProvider({ value, children }: { value: EditorContextValue; children: ReactNode }) {
  return <EditorContext.Provider value={value}>{children}</EditorContext.Provider>;
}

/** The host's record, or null for hosts without one (the task-creation dialog). */
export function useEditorContext(): EditorContextValue | null {
  return useContext(EditorContext);
}
