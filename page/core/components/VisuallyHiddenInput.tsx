import { useEffect, useRef, useState, type RefObject } from "react";

export interface VisuallyHiddenInputProps {
  control: RefObject<HTMLElement | null>;
  value?: unknown;
  checked?: boolean;
  bubbles?: boolean;
  type?: string;
  name?: string;
}

const CHECKABLE = new Set(["checkbox", "radio", "switch"]);

/** A hidden native input that mirrors a custom control, so forms and their listeners see its changes. */
export function VisuallyHiddenInput({ control, value, checked, bubbles = true, type = "hidden", name }: VisuallyHiddenInputProps) {
  const input = useRef<HTMLInputElement>(null);
  const [size, setSize] = useState<{ width: number; height: number } | null>(null);
  const checkable = CHECKABLE.has(type);
  const previous = useRef<unknown>(checkable ? checked : value);

  useEffect(() => {
    const element = control.current;
    if (!element || typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(([entry]) => {
      const box = entry?.borderBoxSize?.[0];
      if (box) setSize({ width: box.inlineSize, height: box.blockSize });
    });
    observer.observe(element, { box: "border-box" });
    return () => observer.disconnect();
  }, [control]);

  useEffect(() => {
    const element = input.current;
    const current = checkable ? checked : value;
    if (!element || Object.is(previous.current, current)) return;
    previous.current = current;
    if (checkable) {
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "checked")?.set;
      setter?.call(element, Boolean(checked));
      element.dispatchEvent(new Event("click", { bubbles }));
    } else {
      const text = typeof value === "object" && value !== null ? JSON.stringify(value) : String(value ?? "");
      const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value")?.set;
      setter?.call(element, text);
      element.dispatchEvent(new Event("input", { bubbles }));
    }
  }, [value, checked, checkable, bubbles]);

  return (
    <input
      ref={input}
      type={type === "switch" ? "checkbox" : type}
      name={name}
      aria-hidden={checkable || undefined}
      tabIndex={-1}
      defaultChecked={checkable ? checked : undefined}
      defaultValue={checkable ? undefined : typeof value === "object" && value !== null ? JSON.stringify(value) : String(value ?? "")}
      style={{ position: "absolute", pointerEvents: "none", opacity: 0, margin: 0, clip: "rect(0 0 0 0)", overflow: "hidden", width: size?.width ?? 1, height: size?.height ?? 1 }}
    />
  );
}
