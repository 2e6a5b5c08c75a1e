import { useRef, useState, type DragEvent } from "react";

const carriesFiles = (event: DragEvent) => Array.from(event.dataTransfer?.types ?? []).includes("Files");

/** Drop handlers for a section: the overlay shows while a drag is over it and hides when it leaves the section (not into a child). */
export function useFileDrop(onFiles: (files: File[]) => void, options: { enabled: boolean; filesOnly: boolean }) {
  const [over, setOver] = useState(false);
  const section = useRef<HTMLElement | null>(null);
  const accepts = (event: DragEvent) => options.enabled && (!options.filesOnly || carriesFiles(event));
  return {
    over,
    ref: (element: HTMLElement | null) => {
      section.current = element;
    },
    handlers: {
      onDragEnter: (event: DragEvent) => {
        if (!accepts(event)) return;
        event.preventDefault();
        setOver(true);
      },
      onDragOver: (event: DragEvent) => {
        if (!accepts(event)) return;
        event.preventDefault();
        if (event.dataTransfer) event.dataTransfer.dropEffect = "copy";
        setOver(true);
      },
      onDragLeave: (event: DragEvent) => {
        const next = event.relatedTarget as Node | null;
        if (next && section.current?.contains(next)) return;
        setOver(false);
      },
      onDrop: (event: DragEvent) => {
        if (!accepts(event)) return;
        event.preventDefault();
        setOver(false);
        const files = Array.from(event.dataTransfer?.files ?? []);
        if (files.length > 0) onFiles(files);
      },
    },
  };
}
