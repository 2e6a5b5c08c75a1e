import type { ComponentType, ReactNode } from "react";
import { createStore, useStore } from "zustand";

/** Draws a PDF's pages in the viewer; `fallback` shows when it cannot be read. */
export interface PdfRendererProps {
  url: string;
  fallback: ReactNode;
}

// The service sends files with a sandboxing policy that leaves the browser's
// own PDF frame blank, so documents are drawn by pdf.js, which the cards
// feature owns and lends here when it starts.
const slot = createStore<{ current: ComponentType<PdfRendererProps> | null }>()(() => ({ current: null }));

export function registerPdfRenderer(renderer: ComponentType<PdfRendererProps>): () => void {
  slot.setState({ current: renderer });
  return () => {
    if (slot.getState().current === renderer) slot.setState({ current: null });
  };
}

export const usePdfRenderer = (): ComponentType<PdfRendererProps> | null => useStore(slot, (state) => state.current);
