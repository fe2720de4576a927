#!/usr/bin/env python3
# Draws the coach personas' pictures and short clips (our own flat portraits):
# src/app/pics/assistants_emojis/<id>.webp and src/app/pics/assistants_videos/<id>.mp4.
# Needs ImageMagick (convert) and ffmpeg.
import math, os, subprocess, tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "app", "pics")
PERSONAS = {
    1: dict(bg="#CFE8D5", shirt="#2E7D5B", skin="#C98E62", hair="#2B1D14", style="short", beard=True),
    2: dict(bg="#D6E2F5", shirt="#3559A8", skin="#E0AC80", hair="#111111", style="buzz", beard=False),
    3: dict(bg="#F8D9D2", shirt="#C2577A", skin="#D9A07A", hair="#3B2416", style="long", beard=False),
    4: dict(bg="#FBE6B8", shirt="#E07A2E", skin="#B97A52", hair="#1E1410", style="hijab", beard=False),
}

def portrait(a, bob=0.0, blink=1.0, smile=0.0):
    s = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">',
         f'<rect width="256" height="256" fill="{a["bg"]}"/>', f'<g transform="translate(0 {bob:.2f})">']
    if a["style"] == "long":
        s.append(f'<path d="M58 120 Q58 40 128 38 Q198 40 198 120 L204 214 L52 214 Z" fill="{a["hair"]}"/>')
    if a["style"] == "hijab":
        s.append(f'<path d="M50 230 Q48 60 128 44 Q208 60 206 230 Z" fill="{a["shirt"]}"/>')
    s.append(f'<path d="M40 256 Q44 196 128 192 Q212 196 216 256 Z" fill="{a["shirt"]}"/>')
    s.append(f'<rect x="108" y="150" width="40" height="50" rx="14" fill="{a["skin"]}"/>')
    s.append(f'<ellipse cx="128" cy="118" rx="50" ry="58" fill="{a["skin"]}"/>')
    hair = {
        "short": 'M78 112 Q74 58 128 56 Q182 58 178 112 Q168 84 128 82 Q90 84 78 112 Z',
        "buzz": 'M80 104 Q80 60 128 60 Q176 60 176 104 Q160 78 128 78 Q96 78 80 104 Z',
        "long": 'M76 116 Q80 62 128 62 Q176 62 180 116 Q150 86 104 92 Q86 100 76 116 Z',
    }
    if a["style"] in hair:
        s.append(f'<path d="{hair[a["style"]]}" fill="{a["hair"]}"/>')
    if a["style"] == "hijab":
        s.append(f'<path d="M72 120 Q72 56 128 54 Q184 56 184 120 Q176 76 128 74 Q80 76 72 120 Z" fill="{a["shirt"]}" opacity="0.85"/>')
    if a["beard"]:
        s.append(f'<path d="M84 128 Q90 178 128 180 Q166 178 172 128 Q160 160 128 160 Q96 160 84 128 Z" fill="{a["hair"]}"/>')
    ry = max(1.0, 7 * blink)
    s.append(f'<ellipse cx="108" cy="118" rx="6" ry="{ry:.1f}" fill="#222"/><ellipse cx="148" cy="118" rx="6" ry="{ry:.1f}" fill="#222"/>')
    s.append(f'<path d="M110 146 Q128 {160 + 6 * smile:.1f} 146 146" stroke="#7A3B2E" stroke-width="5" fill="none" stroke-linecap="round"/>')
    s.append('</g></svg>')
    return "\n".join(s)

def render(svg, out):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
    subprocess.run(["convert", "-background", "none", f.name, out], check=True)
    os.unlink(f.name)

if __name__ == "__main__":
    os.makedirs(os.path.join(ROOT, "assistants_emojis"), exist_ok=True)
    os.makedirs(os.path.join(ROOT, "assistants_videos"), exist_ok=True)
    for pid, a in PERSONAS.items():
        render(portrait(a), os.path.join(ROOT, "assistants_emojis", f"{pid}.webp"))
        # Two seconds: a small nod, a blink and a wider smile.
        with tempfile.TemporaryDirectory() as frames:
            for i in range(48):
                t = i / 48
                bob = 4 * math.sin(2 * math.pi * t)
                blink = 0.15 if 20 <= i <= 22 else 1.0
                smile = math.sin(math.pi * t)
                render(portrait(a, bob, blink, smile), os.path.join(frames, f"{i:03d}.png"))
            subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-framerate", "24", "-i", os.path.join(frames, "%03d.png"),
                            "-c:v", "libx264", "-pix_fmt", "yuv420p", "-crf", "30", "-movflags", "+faststart", "-an",
                            os.path.join(ROOT, "assistants_videos", f"{pid}.mp4")], check=True)
