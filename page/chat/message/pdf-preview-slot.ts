import type { ComponentType, ReactNode } from "react";
import { registrationSlot } from "../registration-slot";

/** The PDF renderer cards lend chat: the document's pages drawn by pdf.js, `fallback` when it cannot be read. */
export interface PdfPreviewProps {
  url: string;
  fallback: ReactNode;
}

// Cards sit above chat in the layering and own the renderer (loaded with the first document opened).
const slot = registrationSlot<ComponentType<PdfPreviewProps>>();

export const registerPdfPreview = (renderer: ComponentType<PdfPreviewProps>): (() => void) => slot.register(renderer);
export const usePdfPreview = (): ComponentType<PdfPreviewProps> | null => slot.useValue();
