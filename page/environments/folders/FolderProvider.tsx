import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from "react";
import { getLocalItem, setLocalItem } from "../../core/api";
import type { BreadcrumbEntry, Environment } from "../environment";

/** The folder a folder page shows, kept across reloads and shared by the device's tabs. */
export interface SelectedFolder {
  id: number;
  folder: { id: number; name: string; emoji: string; environments: Environment[]; parent_id?: number | null };
  environment: Environment | Record<string, never>;
  breadcrumb: BreadcrumbEntry[];
}

export interface FolderContextValue {
  folder: SelectedFolder | null;
  handleFolderChange: (next: SelectedFolder) => void;
  updateFolderData: (change: { name?: string; emoji?: string }) => void;
}

const STORAGE_KEY = "selectedFolder";
const FolderContext = createContext<FolderContextValue | null>(null);

function readStored(): SelectedFolder | null {
  const text = getLocalItem(STORAGE_KEY);
  if (!text) return null;
  try {
    const value = JSON.parse(text) as SelectedFolder | null;
    return value && typeof value === "object" && value.folder && typeof value.folder === "object" ? value : null;
  } catch {
    return null;
  }
}

export function FolderProvider({ children }: { children: ReactNode }) {
  const [folder, setFolder] = useState<SelectedFolder | null>(readStored);
  const store = useCallback((next: SelectedFolder | null) => {
    setFolder(next);
    setLocalItem(STORAGE_KEY, JSON.stringify(next));
  }, []);
  const handleFolderChange = useCallback((next: SelectedFolder) => store(next), [store]);
  const updateFolderData = useCallback(
    (change: { name?: string; emoji?: string }) => {
      setFolder((current) => {
        if (!current) return current;
        const next = { ...current, folder: { ...current.folder, ...change } };
        setLocalItem(STORAGE_KEY, JSON.stringify(next));
        return next;
      });
    },
    [],
  );
  const value = useMemo(() => ({ folder, handleFolderChange, updateFolderData }), [folder, handleFolderChange, updateFolderData]);
  return <FolderContext.Provider value={value}>{children}</FolderContext.Provider>;
}

export function useFolderContext(): FolderContextValue {
  const value = useContext(FolderContext);
  if (!value) throw new Error("useFolderContext must be used within an FolderProvider");
  return value;
}
